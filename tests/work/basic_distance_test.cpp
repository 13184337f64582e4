// The distance from the work to the basic model at the picked node, with the
// basic model held on the grid and read from its DMF file.
#include "work/basic_distance.h"

#include <cstring>
#include <functional>
#include <vector>

#include "dmf_test_support.h"
#include "view/picking.h"
#include "work/model_load.h"

namespace {

struct Result {
  int32_t code;
  float heightDifference, distance;
  double a[3], b[3];
};

class Distance : public DmfTest {
 protected:
  void TearDown() override {
    FreeBasicModelGrid();
    gPickedCol = -1;
    gPickedRow = 0;
    gBasicModelPath[0] = 0;
    DmfTest::TearDown();
  }

  // An 11 x 11 work at `pitch` whose work and basic heights come from the
  // two functions of (col, row).
  void Make(double pitch, std::function<float(int, int)> work, std::function<float(int, int)> basic,
            int state = WORK_STATE_MODIFIED) {
    ASSERT_EQ(BuildGrid(11, 11, pitch), 1);
    ASSERT_EQ(EnsureBasicModelGrid(), 1);
    for (int row = 0; row < 11; row++)
      for (int col = 0; col < 11; col++) {
        gHeights[row * 11 + col] = work(col, row);
        gBasicHeights[row * 11 + col] = basic(col, row);
      }
    gWorkState = state;
  }

  // The basic model moved out of memory into a DMF file of the same grid.
  void MoveBasicToFile(int uniform = 0) {
    std::vector<float> work(gHeights, gHeights + gGridCellCount);
    memcpy(gHeights, gBasicHeights, work.size() * sizeof(float));
    int state = gWorkState;
    gWorkState = uniform ? WORK_STATE_UNIFORM : WORK_STATE_MODIFIED;
    ASSERT_EQ(SaveDmfFile(Path("basic.dmf").c_str()), 1);
    gWorkState = state;
    memcpy(gHeights, work.data(), work.size() * sizeof(float));
    FreeBasicModelGrid();
    snprintf(gBasicModelPath, sizeof gBasicModelPath, "%s", Path("basic.dmf").c_str());
  }

  Result Measure(int col, int row, int inDmf) {
    Result r;
    r.heightDifference = r.distance = 123.0f;
    for (int i = 0; i < 3; i++) r.a[i] = r.b[i] = 77.0;
    gPickedCol = col;
    gPickedRow = row;
    r.code = inDmf ? MeasureToBasicModelInDmf(&r.heightDifference, &r.distance, r.a, r.b)
                   : MeasureToBasicModel(&r.heightDifference, &r.distance, r.a, r.b);
    return r;
  }
};

void ExpectPoint(const double p[3], double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p[0], x);
  EXPECT_DOUBLE_EQ(p[1], y);
  EXPECT_DOUBLE_EQ(p[2], z);
}

}  // namespace

TEST_F(Distance, NodesOutsideTheGridOrWithoutBasicData) {
  Make(1.0, [](int, int) { return 5.0f; }, [](int c, int) { return c == 3 ? MODEL_NO_DATA : 1.0f; });
  struct Case {
    int col, row, code;
  } cases[] = {{-1, 0, MEASURE_OUTSIDE}, {11, 0, MEASURE_OUTSIDE}, {0, 11, MEASURE_OUTSIDE}, {3, 4, MEASURE_NO_DATA}};
  for (const Case &c : cases) {
    Result r = Measure(c.col, c.row, 0);
    EXPECT_EQ(r.code, c.code) << c.col << "," << c.row;
    EXPECT_EQ(r.heightDifference, 0.0f);
    EXPECT_EQ(r.distance, 123.0f);
  }
}

TEST_F(Distance, AnUntouchedBlockGivesTheHeightDifference) {
  Make(1.0, [](int, int) { return 10.0f; }, [](int, int) { return 4.0f; }, WORK_STATE_UNIFORM);
  Result r = Measure(2, 3, 0);
  EXPECT_EQ(r.code, MEASURE_DONE);
  EXPECT_EQ(r.heightDifference, 6.0f);
  EXPECT_EQ(r.distance, 6.0f);
  ExpectPoint(r.a, 2, 3, 4);
  ExpectPoint(r.b, 2, 3, 4);
}

TEST_F(Distance, DifferencesUpToOnePitchAreTheirOwnDistance) {
  struct Case {
    float work, basic, want;
  } cases[] = {
      {1.0f + 1.0f / 8388608.0f, 1.0f, 0.0f},  // below 0.000001: both 0
      {2.5f, 2.0f, 0.5f},                      // exactly one pitch
      {2.0f, 2.5f, -0.5f},
      {2.25f, 2.0f, 0.25f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.work);
    // A neighbour rising far above the work would be nearer; it is not looked at.
    Make(0.5, [&](int, int) { return c.work; }, [&](int col, int) { return col == 6 ? 50.0f : c.basic; });
    Result r = Measure(5, 5, 0);
    EXPECT_EQ(r.code, MEASURE_DONE);
    EXPECT_FLOAT_EQ(r.heightDifference, c.want);
    EXPECT_FLOAT_EQ(r.distance, c.want);
    ExpectPoint(r.b, 2.5, 2.5, c.basic);
  }
}

TEST_F(Distance, WorkFivePitchesBelowAFlatBasicModel) {
  for (int inDmf : {0, 1}) {
    SCOPED_TRACE(inDmf);
    Make(2.0, [](int, int) { return 0.0f; }, [](int, int) { return 10.0f; });
    if (inDmf) MoveBasicToFile();
    Result r = Measure(5, 5, inDmf);
    EXPECT_EQ(r.code, MEASURE_DONE);
    EXPECT_FLOAT_EQ(r.heightDifference, -10.0f);
    EXPECT_FLOAT_EQ(r.distance, -10.0f);
    ExpectPoint(r.a, 10, 10, 10);
    ExpectPoint(r.b, 10, 10, 10);
  }
}

TEST_F(Distance, ABasicWallNextToTheNodeGivesTheHorizontalDistance) {
  struct Case {
    float work, basic, wall;
    int wallCol;
    float distance;
    double bz;
  } cases[] = {
      // work 10 above a basic floor 0, the basic model rising to 20 two nodes away
      {10.0f, 0.0f, 20.0f, 7, 2.0f, 10.0},
      // work 0 below a basic ceiling 10, the basic model dipping to -5 three nodes away
      {0.0f, 10.0f, -5.0f, 8, -3.0f, 0.0},
      // a slope up to 10.5 one node away: distance in space sqrt(1 + 0.5^2) is nearer than 10
      {10.0f, 0.0f, 9.5f, 6, 1.118034f, 9.5},
  };
  for (int inDmf : {0, 1}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(testing::Message() << "dmf " << inDmf << " wall at " << c.wallCol);
      Make(1.0, [&](int, int) { return c.work; }, [&](int col, int) { return col == c.wallCol ? c.wall : c.basic; });
      if (inDmf) MoveBasicToFile();
      Result r = Measure(5, 5, inDmf);
      EXPECT_EQ(r.code, MEASURE_DONE);
      EXPECT_FLOAT_EQ(r.heightDifference, c.work - c.basic);
      EXPECT_NEAR(r.distance, c.distance, 1e-6);
      ExpectPoint(r.a, 5, 5, c.basic);
      ExpectPoint(r.b, c.wallCol, 5, c.bz);
    }
  }
}

TEST_F(Distance, AUniformBasicFileGivesTheHeightDifference) {
  Make(1.0, [](int, int) { return 10.0f; }, [](int, int) { return 0.0f; });
  MoveBasicToFile(1);
  Result r = Measure(5, 5, 1);
  EXPECT_EQ(r.code, MEASURE_DONE);
  EXPECT_EQ(r.heightDifference, 10.0f);
  EXPECT_EQ(r.distance, 10.0f);
  ExpectPoint(r.b, 5, 5, 0);
}

TEST_F(Distance, AnIntegerBasicFileIsReadInItsUnit) {
  Make(1.0, [](int, int) { return 10.0f; }, [](int col, int) { return col == 7 ? 20.0f : 0.25f; });
  gSaveIntegerDmf = 1;
  gIntegerUnit = 0.25;
  MoveBasicToFile();
  gIntegerUnit = 0.001;
  Result r = Measure(5, 5, 1);
  EXPECT_EQ(r.code, MEASURE_DONE);
  EXPECT_FLOAT_EQ(r.heightDifference, 9.75f);
  EXPECT_FLOAT_EQ(r.distance, 2.0f);
  EXPECT_EQ(gDmfIsInteger, 1);
  EXPECT_DOUBLE_EQ(gIntegerUnit, 0.25);
}

TEST_F(Distance, ABasicFileOfAnotherGridIsRefused) {
  Make(1.0, [](int, int) { return 10.0f; }, [](int, int) { return 0.0f; });
  MoveBasicToFile();
  gWorkPitch = 0.5;  // the work's pitch is no longer the file's
  Result r = Measure(5, 5, 1);
  EXPECT_EQ(r.code, 4);
  EXPECT_EQ(r.heightDifference, 0.0f);
  EXPECT_EQ(r.distance, 123.0f);
  EXPECT_DOUBLE_EQ(r.a[0], 77.0);
  EXPECT_DOUBLE_EQ(r.b[2], 77.0);
  gWorkPitch = 1.0;
  snprintf(gBasicModelPath, sizeof gBasicModelPath, "%s", Path("missing.dmf").c_str());
  EXPECT_EQ(Measure(5, 5, 1).code, MEASURE_OUTSIDE);
  EXPECT_EQ(Measure(5, 12, 1).code, MEASURE_OUTSIDE);
}
