// STL files made in the tests: facets of a box or of single triangles,
// written as text or as binary in either byte order.
#ifndef PAXLOM_TESTS_WORK_STL_TEST_SUPPORT_H
#define PAXLOM_TESTS_WORK_STL_TEST_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct TestFacet {
  float normal[3];
  float v[3][3];
};

inline TestFacet Facet(float nx, float ny, float nz, const float a[3], const float b[3], const float c[3]) {
  TestFacet f;
  f.normal[0] = nx, f.normal[1] = ny, f.normal[2] = nz;
  for (int k = 0; k < 3; k++) f.v[0][k] = a[k], f.v[1][k] = b[k], f.v[2][k] = c[k];
  return f;
}

// The 12 facets of the box [x0, x1] x [y0, y1] x [z0, z1], normals outward.
inline std::vector<TestFacet> BoxFacets(float x0, float y0, float z0, float x1, float y1, float z1) {
  const float p[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                         {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
  struct Quad {
    int a, b, c, d;
    float n[3];
  } quads[6] = {{4, 5, 6, 7, {0, 0, 1}},  {0, 3, 2, 1, {0, 0, -1}}, {0, 1, 5, 4, {0, -1, 0}},
                {2, 3, 7, 6, {0, 1, 0}},  {1, 2, 6, 5, {1, 0, 0}},  {0, 4, 7, 3, {-1, 0, 0}}};
  std::vector<TestFacet> out;
  for (const Quad &q : quads) {
    out.push_back(Facet(q.n[0], q.n[1], q.n[2], p[q.a], p[q.b], p[q.c]));
    out.push_back(Facet(q.n[0], q.n[1], q.n[2], p[q.a], p[q.c], p[q.d]));
  }
  return out;
}

inline std::string TextStl(const std::vector<TestFacet> &facets, bool zeroNormals = false) {
  std::string s = "solid test\n";
  char line[160];
  for (const TestFacet &f : facets) {
    snprintf(line, sizeof line, "  facet normal %g %g %g\n    outer loop\n", zeroNormals ? 0.0 : f.normal[0],
             zeroNormals ? 0.0 : f.normal[1], zeroNormals ? 0.0 : f.normal[2]);
    s += line;
    for (const auto &v : f.v) {
      snprintf(line, sizeof line, "      vertex %g %g %g\n", v[0], v[1], v[2]);
      s += line;
    }
    s += "    endloop\n  endfacet\n";
  }
  return s + "endsolid test\n";
}

inline void AppendWord(std::string *s, uint32_t w, bool swapped) {
  if (swapped) w = (w >> 24) | ((w >> 8) & 0xFF00u) | ((w << 8) & 0xFF0000u) | (w << 24);
  s->append(reinterpret_cast<const char *>(&w), 4);
}

// count < 0 writes the number of facets.
inline std::string BinaryStl(const std::vector<TestFacet> &facets, bool swapped = false,
                             const char *header = "solid binary", int64_t count = -1) {
  std::string s(80, ' ');
  memcpy(&s[0], header, strlen(header));
  AppendWord(&s, (uint32_t)(count < 0 ? (int64_t)facets.size() : count), swapped);
  for (const TestFacet &f : facets) {
    const float *values[4] = {f.normal, f.v[0], f.v[1], f.v[2]};
    for (const float *v : values)
      for (int k = 0; k < 3; k++) {
        uint32_t w;
        memcpy(&w, &v[k], 4);
        AppendWord(&s, w, swapped);
      }
    s.append(2, '\0');
  }
  return s;
}

#endif
