// Speed profiles and segment merging of the machining time estimate.
#include "nc/time_estimate.h"

#include "reports_test_support.h"
#include "work/geometry.h"

// Checks the time estimate from the speed profile of one distance up to the totals of several
// moves. Line passes a straight cutting move through SetMove to MergeMoveIntoSegment, which
// extends the open segment in gTimeSegment or closes it and begins another. The last segment
// reaches gRunStatistics only through FlushSegmentTotals, so the totals are read after that call.
// Feeds are in mm/min and accelerations in G, while ComputeMoveTimeTrapezoid takes its speeds in
// mm/s.
class TimeEstimate : public ReportsTest {
 protected:
  void Line(const double a[3], const double b[3], double feed) {
    SetMove(1, a, b, feed);
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    MergeMoveIntoSegment(LengthVec3(d), d, d);
  }
};

// With 0.1 G = 980 mm/s^2, the second case ramps from 10 to 500 mm/s in 490 / 980 = 0.5 s; the 745
// mm left take 1.49 s, 2.49 s in all. The third never reaches 500: its peak is sqrt(10^2 + 980 *
// 10), and two ramps of 89.5 / 980 s make 0.1827 s.
TEST_F(TimeEstimate, TrapezoidAndTriangle) {
  struct Case {
    double d, vs, vmax, ve, accel, seconds;
  } cases[] = {
      {100, 0, 10, 0, 0.3, 10.0},           // zeros become 10 mm/s: no ramp at all
      {1000, 0, 500, 0, 0.1, 2.49},         // ramps of 0.5 s and 127.5 mm each
      {10, 0, 500, 0, 0.1, 0.18265049737},  // too short: peak sqrt(9900) mm/s
      {100, 0, 10, 0, 0.0, 10.0},           // no acceleration given: constant speed
      {100, 0, 0, 0, 0.0, 10.0},            // nor a rate
  };
  for (const Case &c : cases)
    EXPECT_NEAR(ComputeMoveTimeTrapezoid(c.d, c.vs, c.vmax, c.ve, c.accel), c.seconds, 1e-9) << c.d;
}

// 600 mm/min is 10 mm/s, the speed that also stands in for a standstill, so there is no ramp and
// 100 mm take 10 s whatever the acceleration.
TEST_F(TimeEstimate, SingleLineOnItsDominantAxis) {
  gCutAccel[0] = 0.3f;
  const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
  Line(a, b, 600);
  FlushSegmentTotals();
  EXPECT_NEAR(gRunStatistics.time2, 10.0, 1e-9);
  EXPECT_NEAR(gRunStatistics.timeF, 10.0, 1e-9);
  EXPECT_EQ(gRunStatistics.timeR, 0.0);
  EXPECT_EQ(gRunStatistics.length2, 100.0);
  EXPECT_EQ(gRunStatistics.lengthF, 100.0);
  EXPECT_EQ(gRunStatistics.toolCutLength[1], 100.0);
  EXPECT_NEAR(gRunStatistics.toolTime[1], 10.0, 1e-9);
  EXPECT_EQ(gTimeSegment.length, 0.0);
  FlushSegmentTotals();  // an empty segment is not closed again
  EXPECT_EQ(gRunStatistics.length2, 100.0);
}

TEST_F(TimeEstimate, CollinearMovesFormOneSegmentOnTheXAcceleration) {
  gCutAccel[0] = 0.1f;
  gCutAccel[1] = 1.0f;  // alone, a Y line would ramp ten times faster
  const double p0[3] = {0, 0, 0}, p1[3] = {0, 50, 0}, p2[3] = {0, 100, 0};
  Line(p0, p1, 6000);
  Line(p1, p2, 6000);
  EXPECT_EQ(gTimeSegment.count, 2);
  FlushSegmentTotals();
  EXPECT_NEAR(gRunStatistics.time2, 1.08265306122, 1e-6);
}

// The second move closes the first segment and opens its own, hence a count of 1. Each 50 mm has
// both ramps: 0.1837 s plus 39.9 mm at 100 mm/s, 0.5827 s, twice.
TEST_F(TimeEstimate, CornerStopsBothSegments) {
  gCutAccel[0] = gCutAccel[1] = 0.1f;
  const double p0[3] = {0, 0, 0}, p1[3] = {50, 0, 0}, p2[3] = {50, 50, 0};
  Line(p0, p1, 6000);
  Line(p1, p2, 6000);
  EXPECT_EQ(gTimeSegment.count, 1);
  FlushSegmentTotals();
  EXPECT_NEAR(gRunStatistics.time2, 1.16530612245, 1e-6);
}

// A change of feed splits even a straight line into two segments, but without a stop: the second
// starts at the lower feed, kept in mm/min. In the profile 1000 mm/min is 16.67 mm/s and 500 is
// 8.33, so the first segment of the first case ramps 10 to 16.67 to 8.33 mm/s.
TEST_F(TimeEstimate, JointOfTwoFeedsRunsAtTheLower) {
  gCutAccel[0] = 0.1f;
  const double p0[3] = {0, 0, 0}, p1[3] = {100, 0, 0}, p2[3] = {200, 0, 0};
  struct Case {
    double first, second;
  } cases[] = {{1000, 500}, {500, 1000}};
  for (const Case &c : cases) {
    // Clears the totals of the case before, and with them the acceleration, which is why that is
    // set again.
    ResetAll();
    gCutAccel[0] = 0.1f;
    Line(p0, p1, c.first);
    Line(p1, p2, c.second);
    EXPECT_EQ(gTimeSegment.startSpeed, 500.0) << c.first;
    FlushSegmentTotals();
    // 1000 then 500: 0 -> 1000 -> 500 and 500 -> 500 -> 0; mirrored in reverse.
    EXPECT_NEAR(gRunStatistics.time2, 6.00348639456 + 12.00017006803, 1e-6) << c.first;
  }
}

// The motion is still a cutting move and length2 counts it, but a feed above the threshold puts
// its length and time under R instead of F, and the tool gets no cutting length.
TEST_F(TimeEstimate, FastFeedCountsAsRapidTimeAndLength) {
  gRapidFeedThreshold = 10000;
  gCutAccel[0] = 0.3f;
  const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0};
  Line(a, b, 20000);
  FlushSegmentTotals();
  EXPECT_EQ(gRunStatistics.length2, 100.0);
  EXPECT_EQ(gRunStatistics.lengthR, 100.0);
  EXPECT_EQ(gRunStatistics.lengthF, 0.0);
  EXPECT_EQ(gRunStatistics.timeF, 0.0);
  EXPECT_GT(gRunStatistics.timeR, 0.0);
  EXPECT_EQ(gRunStatistics.toolCutLength[1], 0.0);
}

// 1.5 mm per turn at 400 turns a minute is 600 mm/min; the 1.5 passed as the feed is not taken as
// mm/min. The feed is read from the open segment, so no flush is needed.
TEST_F(TimeEstimate, RigidTappingFeedIsPitchTimesSpeed) {
  gRigidTapMode = 1;
  gRigidTapFeed = 1.5;
  gRigidTapSpeed = 400;
  gNcModalState.cycleCode = 84;
  const double a[3] = {0, 0, 0}, b[3] = {0, 0, -10};
  Line(a, b, 1.5);
  EXPECT_EQ(gTimeSegment.feed, 600.0);
}
