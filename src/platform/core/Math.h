/*
 * Supplies the value types for positions, rotations and colours, mostly inline. The axes are x
 * right, y up and z forward. Vectors are turned by multiplying them by a quaternion from the left,
 * and in a product of quaternions the right-hand one acts first. Rotating and inverting assume
 * unit length and do not check it. Equality compares the floats exactly, so computed results that
 * differ by rounding are unequal.
 */
#pragma once
// Small vector maths for the game: positions in world units, angles in degrees where
// designers see them, radians inside the maths.

#include <algorithm>
#include <cmath>

namespace fl {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

// The upper limit is applied last, so hi wins if lo is above it.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t is not clamped: Lerp(10, 20, 1.5) gives 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

struct Vector2 {
  float x = 0, y = 0;
  friend bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  friend bool operator==(const Vector3&, const Vector3&) = default;

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vector3 Normalized() const {
    float m = Magnitude();
    // A vector too short to have a direction becomes zero instead of dividing by almost nothing;
    // LookRotation tests for that zero.
    return m > 1e-12f ? *this / m : Vector3{};
  }
  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters: Cross(Up, Forward) is Right, and swapping the arguments negates it.
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
};

inline Vector3 operator*(float s, const Vector3& v) { return v * s; }

// Rotation as a unit quaternion (x, y, z, w).
struct Quaternion {
  // The defaults are the identity rotation, which the functions returning {} rely on.
  float x = 0, y = 0, z = 0, w = 1;

  friend bool operator==(const Quaternion&, const Quaternion&) = default;

  static Quaternion Identity() { return {}; }
  static Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    // Half the angle, because rotating a vector applies the quaternion on both sides. 90 degrees
    // about y gives roughly (0, 0.707, 0, 0.707).
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
  }
  // Euler angles in degrees, applied z first, then x, then y (the usual game-engine order).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
    // The order changes the result: Euler(90, 90, 0) turns Forward to (0, -1, 0), while y before x
    // would give (1, 0, 0).
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
           AngleAxis(zDeg, Vector3::Forward());
  }
  static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // A shorter form of q * v * inverse(q), valid for unit length. For 90 degrees about y and v =
  // (0, 0, 1), t is about (1.414, 0, 0); t * w adds (1, 0, 0) and the last cross product adds (0,
  // 0, -1), leaving (1, 0, 0).
  Vector3 operator*(const Vector3& v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  // Negating the vector part inverts only a unit quaternion; normalise any other first.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return {};
    return {x / m, y / m, z / m, w / m};
  }

  // Euler angles in degrees, each in [0, 360), matching Euler() above.
  Vector3 EulerAngles() const;

  // Unlike the Lerp functions, this clamps t to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  // Only the direction of forward matters, not its length; a zero forward gives the identity.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static Color Lerp(const Color& p, const Color& q, float t) {
    // The fl:: is needed because the member Lerp hides the free function inside this struct. Alpha
    // is blended like the other channels, and t outside [0, 1] extrapolates.
    return {fl::Lerp(p.r, q.r, t), fl::Lerp(p.g, q.g, t), fl::Lerp(p.b, q.b, t), fl::Lerp(p.a, q.a, t)};
  }
};

}  // namespace fl
