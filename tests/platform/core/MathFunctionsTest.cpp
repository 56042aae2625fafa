// The trigonometric functions and hypot that the game and Bullet call are musl's, compiled into
// the program (third_party/musl-math), so the native and the web build compute them alike and a
// recorded ride plays back the same on both. Each case holds musl's result to the bit, taken once
// from musl's sources: large arguments, arguments next to multiples of pi/2, tiny and negative
// ones, the four quadrants and the signed zeros of atan2. The cases marked "glibc differs" are
// ones where the system's libm gives another last bit: they fail when a program of the game ends
// up calling the system's functions instead of the game's.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct FloatCase {
  const char* fn;
  uint32_t x, y;  // argument bits; y only for atan2f and hypotf
  uint32_t want;  // musl's result
};

struct DoubleCase {
  const char* fn;
  uint64_t x, y;
  uint64_t want;
};

// clang-format off
const FloatCase kFloatCases[] = {
    {"sinf", 0x00000001u, 0, 0x00000001u},  // 0x1p-149
    {"sinf", 0x0da24260u, 0, 0x0da24260u},  // 0x1.4484cp-100
    {"sinf", 0xb727c5acu, 0, 0xb727c5acu},  // -0x1.4f8b58p-17
    {"sinf", 0x3f000000u, 0, 0x3ef57744u},  // 0x1p-1
    {"sinf", 0xbf490fdbu, 0, 0xbf3504f3u},  // -0x1.921fb6p-1
    {"sinf", 0x3fc90fdbu, 0, 0x3f800000u},  // 0x1.921fb6p+0
    {"sinf", 0x40490fdbu, 0, 0xb3bbbd2eu},  // 0x1.921fb6p+1
    {"sinf", 0x4096cbe4u, 0, 0xbf800000u},  // 0x1.2d97c8p+2
    {"sinf", 0xc0c90fdbu, 0, 0xb43bbd2eu},  // -0x1.921fb6p+2
    {"sinf", 0x431d1463u, 0, 0x36455799u},  // 0x1.3a28c6p+7
    {"sinf", 0x461c4000u, 0, 0xbe9c797du},  // 0x1.388p+13
    {"sinf", 0xc640e6b6u, 0, 0x3f344b08u},  // -0x1.81cd6cp+13
    {"sinf", 0x501502f9u, 0, 0xbef99a64u},  // 0x1.2a05f2p+33
    {"sinf", 0x7149f2cau, 0, 0xbf4a89b0u},  // 0x1.93e594p+99
    {"sinf", 0xff7fffffu, 0, 0x3f0599b3u},  // -0x1.fffffep+127
    {"sinf", 0x4bc90fdbu, 0, 0x3f2b5b96u},  // 0x1.921fb6p+24
    {"sinf", 0x71c90fdbu, 0, 0x3f7aa15au},  // 0x1.921fb6p+100
    {"sinf", 0x402c7727u, 0, 0x3edd3c39u},  // 0x1.58ee4ep+1, glibc differs
    {"sinf", 0xc0dbd17bu, 0, 0xbf0d9afdu},  // -0x1.b7a2f6p+2, glibc differs
    {"sinf", 0xc0198264u, 0, 0xbf2d2f91u},  // -0x1.3304c8p+1, glibc differs
    {"cosf", 0x00000001u, 0, 0x3f800000u},  // 0x1p-149
    {"cosf", 0x0da24260u, 0, 0x3f800000u},  // 0x1.4484cp-100
    {"cosf", 0xb727c5acu, 0, 0x3f800000u},  // -0x1.4f8b58p-17
    {"cosf", 0x3f000000u, 0, 0x3f60a940u},  // 0x1p-1
    {"cosf", 0xbf490fdbu, 0, 0x3f3504f3u},  // -0x1.921fb6p-1
    {"cosf", 0x3fc90fdbu, 0, 0xb33bbd2eu},  // 0x1.921fb6p+0
    {"cosf", 0x40490fdbu, 0, 0xbf800000u},  // 0x1.921fb6p+1
    {"cosf", 0x4096cbe4u, 0, 0x324cde2eu},  // 0x1.2d97c8p+2
    {"cosf", 0xc0c90fdbu, 0, 0x3f800000u},  // -0x1.921fb6p+2
    {"cosf", 0x431d1463u, 0, 0x3f800000u},  // 0x1.3a28c6p+7
    {"cosf", 0x461c4000u, 0, 0xbf73c074u},  // 0x1.388p+13
    {"cosf", 0xc640e6b6u, 0, 0x3f35be20u},  // -0x1.81cd6cp+13
    {"cosf", 0x501502f9u, 0, 0x3f5f84c5u},  // 0x1.2a05f2p+33
    {"cosf", 0x7149f2cau, 0, 0xbf1c9222u},  // 0x1.93e594p+99
    {"cosf", 0xff7fffffu, 0, 0x3f5a5f96u},  // -0x1.fffffep+127
    {"cosf", 0x4bc90fdbu, 0, 0x3f3e30d4u},  // 0x1.921fb6p+24
    {"cosf", 0x71c90fdbu, 0, 0x3e50a1d9u},  // 0x1.921fb6p+100
    {"cosf", 0xc0a6f3a2u, 0, 0x3ef7a48fu},  // -0x1.4de744p+2, glibc differs
    {"cosf", 0xc07ea60bu, 0, 0xbf2b62d8u},  // -0x1.fd4c16p+1, glibc differs
    {"cosf", 0x40e58a0au, 0, 0x3f212577u},  // 0x1.cb1414p+2, glibc differs
    {"tanf", 0x00000001u, 0, 0x00000001u},  // 0x1p-149
    {"tanf", 0x0da24260u, 0, 0x0da24260u},  // 0x1.4484cp-100
    {"tanf", 0xb727c5acu, 0, 0xb727c5acu},  // -0x1.4f8b58p-17
    {"tanf", 0x3f000000u, 0, 0x3f0bda7bu},  // 0x1p-1
    {"tanf", 0xbf490fdbu, 0, 0xbf800000u},  // -0x1.921fb6p-1
    {"tanf", 0x3fc90fdbu, 0, 0xcbae8a4au},  // 0x1.921fb6p+0, glibc differs
    {"tanf", 0x40490fdbu, 0, 0x33bbbd2fu},  // 0x1.921fb6p+1, glibc differs
    {"tanf", 0x4096cbe4u, 0, 0xcc9ff26du},  // 0x1.2d97c8p+2
    {"tanf", 0xc0c90fdbu, 0, 0xb43bbd2fu},  // -0x1.921fb6p+2, glibc differs
    {"tanf", 0x431d1463u, 0, 0x36455799u},  // 0x1.3a28c6p+7
    {"tanf", 0x461c4000u, 0, 0x3ea45654u},  // 0x1.388p+13
    {"tanf", 0xc640e6b6u, 0, 0x3f7df549u},  // -0x1.81cd6cp+13
    {"tanf", 0x501502f9u, 0, 0xbf0ef000u},  // 0x1.2a05f2p+33
    {"tanf", 0x7149f2cau, 0, 0x3fa5943bu},  // 0x1.93e594p+99
    {"tanf", 0xff7fffffu, 0, 0x3f1c9ecau},  // -0x1.fffffep+127
    {"tanf", 0x4bc90fdbu, 0, 0x3f66a686u},  // 0x1.921fb6p+24
    {"tanf", 0x71c90fdbu, 0, 0x4099c443u},  // 0x1.921fb6p+100
    {"tanf", 0xc10f8a43u, 0, 0x3ef98d6du},  // -0x1.1f1486p+3, glibc differs
    {"tanf", 0x409acaabu, 0, 0xc0fef90fu},  // 0x1.359556p+2, glibc differs
    {"tanf", 0x41135eafu, 0, 0xbe5eb799u},  // 0x1.26bd5ep+3, glibc differs
    {"asinf", 0xbf800000u, 0, 0xbfc90fdbu},  // -0x1p+0
    {"asinf", 0x3f800000u, 0, 0x3fc90fdbu},  // 0x1p+0
    {"asinf", 0x3f000000u, 0, 0x3f060a92u},  // 0x1p-1
    {"asinf", 0xbf000000u, 0, 0xbf060a92u},  // -0x1p-1
    {"asinf", 0x3f7fffffu, 0, 0x3fc9048au},  // 0x1.fffffep-1
    {"asinf", 0x1e3ce508u, 0, 0x1e3ce508u},  // 0x1.79ca1p-67
    {"asinf", 0xbf3504f3u, 0, 0xbf490fdau},  // -0x1.6a09e6p-1
    {"asinf", 0x3f7851ecu, 0, 0x3fa9a12bu},  // 0x1.f0a3d8p-1, glibc differs
    {"asinf", 0x80000001u, 0, 0x80000001u},  // -0x1p-149
    {"asinf", 0xbdc7ed8bu, 0, 0xbdc83f2fu},  // -0x1.8fdb16p-4, glibc differs
    {"asinf", 0xbf19eeafu, 0, 0xbf2526e9u},  // -0x1.33dd5ep-1, glibc differs
    {"asinf", 0xbf2d0a1eu, 0, 0xbf3e0305u},  // -0x1.5a143cp-1, glibc differs
    {"acosf", 0xbf800000u, 0, 0x40490fdau},  // -0x1p+0, glibc differs
    {"acosf", 0x3f800000u, 0, 0x00000000u},  // 0x1p+0
    {"acosf", 0x3f000000u, 0, 0x3f860a92u},  // 0x1p-1
    {"acosf", 0xbf000000u, 0, 0x40060a92u},  // -0x1p-1
    {"acosf", 0x3f7fffffu, 0, 0x39b504f3u},  // 0x1.fffffep-1
    {"acosf", 0x1e3ce508u, 0, 0x3fc90fdau},  // 0x1.79ca1p-67, glibc differs
    {"acosf", 0xbf3504f3u, 0, 0x4016cbe4u},  // -0x1.6a09e6p-1
    {"acosf", 0x3f7851ecu, 0, 0x3e7b757fu},  // 0x1.f0a3d8p-1
    {"acosf", 0x80000001u, 0, 0x3fc90fdau},  // -0x1p-149, glibc differs
    {"acosf", 0x3f261273u, 0, 0x3f5d69d8u},  // 0x1.4c24e6p-1, glibc differs
    {"acosf", 0x3f04f8fdu, 0, 0x3f8326b9u},  // 0x1.09f1fap-1, glibc differs
    {"acosf", 0x3f5c6597u, 0, 0x3f08a148u},  // 0x1.b8cb2ep-1, glibc differs
    {"atanf", 0x0da24260u, 0, 0x0da24260u},  // 0x1.4484cp-100
    {"atanf", 0x3ee00000u, 0, 0x3ed32776u},  // 0x1.cp-2
    {"atanf", 0xbf800000u, 0, 0xbf490fdbu},  // -0x1p+0
    {"atanf", 0x40200000u, 0, 0x3f985b6cu},  // 0x1.4p+1
    {"atanf", 0x501502f9u, 0, 0x3fc90fdau},  // 0x1.2a05f2p+33, glibc differs
    {"atanf", 0xf149f2cau, 0, 0xbfc90fdau},  // -0x1.93e594p+99, glibc differs
    {"atanf", 0x7f800000u, 0, 0x3fc90fdau},  // inf, glibc differs
    {"atanf", 0xc079a2a1u, 0, 0xbfa8f01cu},  // -0x1.f34542p+1, glibc differs
    {"atanf", 0xbf3d32c8u, 0, 0xbf22ef0eu},  // -0x1.7a659p-1, glibc differs
    {"atanf", 0x3e7ad7efu, 0, 0x3e75ffcfu},  // 0x1.f5afdep-3, glibc differs
    {"atan2f", 0x3f800000u, 0x3f800000u, 0x3f490fdbu},  // 0x1p+0, 0x1p+0
    {"atan2f", 0x3f800000u, 0xbf800000u, 0x4016cbe4u},  // 0x1p+0, -0x1p+0
    {"atan2f", 0xbf800000u, 0xbf800000u, 0xc016cbe4u},  // -0x1p+0, -0x1p+0
    {"atan2f", 0xbf800000u, 0x3f800000u, 0xbf490fdbu},  // -0x1p+0, 0x1p+0
    {"atan2f", 0x00000000u, 0xbf800000u, 0x40490fdbu},  // 0x0p+0, -0x1p+0
    {"atan2f", 0x80000000u, 0xbf800000u, 0xc0490fdbu},  // -0x0p+0, -0x1p+0
    {"atan2f", 0x00000000u, 0x00000000u, 0x00000000u},  // 0x0p+0, 0x0p+0
    {"atan2f", 0x80000000u, 0x80000000u, 0xc0490fdbu},  // -0x0p+0, -0x0p+0
    {"atan2f", 0x3f800000u, 0x00000000u, 0x3fc90fdbu},  // 0x1p+0, 0x0p+0
    {"atan2f", 0x0da24260u, 0x7149f2cau, 0x00000000u},  // 0x1.4484cp-100, 0x1.93e594p+99
    {"atan2f", 0x7149f2cau, 0x0da24260u, 0x3fc90fdbu},  // 0x1.93e594p+99, 0x1.4484cp-100
    {"atan2f", 0x40400000u, 0xba83126fu, 0x3fc91ac7u},  // 0x1.8p+1, -0x1.0624dep-10
    {"atan2f", 0x7f800000u, 0x7f800000u, 0x3f490fdbu},  // inf, inf
    {"atan2f", 0xff800000u, 0xff800000u, 0xc016cbe4u},  // -inf, -inf
    {"atan2f", 0xc0000000u, 0x00000001u, 0xbfc90fdbu},  // -0x1p+1, 0x1p-149
    {"atan2f", 0x3ffd74e7u, 0x41008791u, 0x3e777a93u},  // 0x1.fae9cep+0, 0x1.010f22p+3, glibc differs
    {"atan2f", 0xc03a2e1cu, 0x3f962ca8u, 0xbf97fe30u},  // -0x1.745c38p+1, 0x1.2c595p+0, glibc differs
    {"atan2f", 0xc09bfea9u, 0x40db4d0fu, 0xbf1e481bu},  // -0x1.37fd52p+2, 0x1.b69a1ep+2, glibc differs
    {"atan2f", 0x3fe6197bu, 0x408e31afu, 0x3ec4d342u},  // 0x1.cc32f6p+0, 0x1.1c635ep+2, glibc differs
    {"atan2f", 0x40602578u, 0x411572b7u, 0x3eb7abd4u},  // 0x1.c04afp+1, 0x1.2ae56ep+3, glibc differs
    {"atan2f", 0x3f8a4e3au, 0x402426b9u, 0x3ecc23deu},  // 0x1.149c74p+0, 0x1.484d72p+1, glibc differs
    {"hypotf", 0x40400000u, 0x40800000u, 0x40a00000u},  // 0x1.8p+1, 0x1p+2
    {"hypotf", 0x7149f2cau, 0x7149f2cau, 0x718ecc90u},  // 0x1.93e594p+99, 0x1.93e594p+99
    {"hypotf", 0x0da24260u, 0x000116c2u, 0x0da24260u},  // 0x1.4484cp-100, 0x1.16c2p-133
    {"hypotf", 0xc0a00000u, 0x41400000u, 0x41500000u},  // -0x1.4p+2, 0x1.8p+3
    {"hypotf", 0x3dcccccdu, 0x3e4ccccdu, 0x3e64f92eu},  // 0x1.99999ap-4, 0x1.99999ap-3
    {"hypotf", 0x7f61b1e6u, 0x7f61b1e6u, 0x7f800000u},  // 0x1.c363ccp+127, 0x1.c363ccp+127
    {"hypotf", 0x405a9072u, 0x4011b0f5u, 0x408355f1u},  // 0x1.b520e4p+1, 0x1.2361eap+1, glibc differs
    {"hypotf", 0xc0ad2067u, 0xc04ab81au, 0x40c89d91u},  // -0x1.5a40cep+2, -0x1.957034p+1, glibc differs
    {"hypotf", 0x40c3d1adu, 0xc064e0ebu, 0x40e2ce9cu},  // 0x1.87a35ap+2, -0x1.c9c1d6p+1, glibc differs
};

const DoubleCase kDoubleCases[] = {
    {"sin", 0x0000000000000001ull, 0, 0x0000000000000001ull},  // 0x0.0000000000001p-1022
    {"sin", 0x01a56e1fc2f8f359ull, 0, 0x01a56e1fc2f8f359ull},  // 0x1.56e1fc2f8f359p-997
    {"sin", 0xbe45798ee2308c3aull, 0, 0xbe45798ee2308c3aull},  // -0x1.5798ee2308c3ap-27
    {"sin", 0x3fe0000000000000ull, 0, 0x3fdeaee8744b05f0ull},  // 0x1p-1
    {"sin", 0xbfe921fb54442d18ull, 0, 0xbfe6a09e667f3bccull},  // -0x1.921fb54442d18p-1
    {"sin", 0x3ff921fb54442d18ull, 0, 0x3ff0000000000000ull},  // 0x1.921fb54442d18p+0
    {"sin", 0x400921fb54442d18ull, 0, 0x3ca1a62633145c07ull},  // 0x1.921fb54442d18p+1
    {"sin", 0x4012d97c7f3321d2ull, 0, 0xbff0000000000000ull},  // 0x1.2d97c7f3321d2p+2
    {"sin", 0xc01921fb54442d18ull, 0, 0x3cb1a62633145c07ull},  // -0x1.921fb54442d18p+2
    {"sin", 0x4480f0cf064dd592ull, 0, 0xbfeb453ab76bf397ull},  // 0x1.0f0cf064dd592p+73
    {"sin", 0xfe37e43c8800759cull, 0, 0x3fea2c16b010e385ull},  // -0x1.7e43c8800759cp+996
    {"sin", 0x7fefffffffffffffull, 0, 0x3f7452fc98b34e97ull},  // 0x1.fffffffffffffp+1023
    {"sin", 0x41d921fb54442d18ull, 0, 0xbe71a62633145c03ull},  // 0x1.921fb54442d18p+30
    {"sin", 0x657921fb54442d18ull, 0, 0x3fee36d20021864cull},  // 0x1.921fb54442d18p+600
    {"sin", 0xc010ff031c5d39b7ull, 0, 0x3feca0395d1a2fa4ull},  // -0x1.0ff031c5d39b7p+2, glibc differs
    {"sin", 0x4021279d637e77f6ull, 0, 0x3fe7fc70a08da315ull},  // 0x1.1279d637e77f6p+3, glibc differs
    {"sin", 0xc02326d74e59a673ull, 0, 0x3fc343e3b568deedull},  // -0x1.326d74e59a673p+3, glibc differs
    {"cos", 0x0000000000000001ull, 0, 0x3ff0000000000000ull},  // 0x0.0000000000001p-1022
    {"cos", 0x01a56e1fc2f8f359ull, 0, 0x3ff0000000000000ull},  // 0x1.56e1fc2f8f359p-997
    {"cos", 0xbe45798ee2308c3aull, 0, 0x3ff0000000000000ull},  // -0x1.5798ee2308c3ap-27
    {"cos", 0x3fe0000000000000ull, 0, 0x3fec1528065b7d50ull},  // 0x1p-1
    {"cos", 0xbfe921fb54442d18ull, 0, 0x3fe6a09e667f3bcdull},  // -0x1.921fb54442d18p-1
    {"cos", 0x3ff921fb54442d18ull, 0, 0x3c91a62633145c07ull},  // 0x1.921fb54442d18p+0
    {"cos", 0x400921fb54442d18ull, 0, 0xbff0000000000000ull},  // 0x1.921fb54442d18p+1
    {"cos", 0x4012d97c7f3321d2ull, 0, 0xbcaa79394c9e8a0aull},  // 0x1.2d97c7f3321d2p+2
    {"cos", 0xc01921fb54442d18ull, 0, 0x3ff0000000000000ull},  // -0x1.921fb54442d18p+2
    {"cos", 0x4480f0cf064dd592ull, 0, 0x3fe0be2cef01c8f4ull},  // 0x1.0f0cf064dd592p+73
    {"cos", 0xfe37e43c8800759cull, 0, 0xbfe2699022adc4c1ull},  // -0x1.7e43c8800759cp+996
    {"cos", 0x7fefffffffffffffull, 0, 0xbfefffe62ecfab75ull},  // 0x1.fffffffffffffp+1023
    {"cos", 0x41d921fb54442d18ull, 0, 0x3fefffffffffffedull},  // 0x1.921fb54442d18p+30
    {"cos", 0x657921fb54442d18ull, 0, 0x3fd514d22053de84ull},  // 0x1.921fb54442d18p+600
    {"cos", 0xc01a9eec309be4dbull, 0, 0x3fedcfa5f2bb0a94ull},  // -0x1.a9eec309be4dbp+2, glibc differs
    {"cos", 0x402197cf0a84c392ull, 0, 0xbfe9e3ab6e87ea61ull},  // 0x1.197cf0a84c392p+3, glibc differs
    {"cos", 0xc00ebbae784518f6ull, 0, 0xbfe879548183ea4full},  // -0x1.ebbae784518f6p+1, glibc differs
    {"tan", 0x0000000000000001ull, 0, 0x0000000000000001ull},  // 0x0.0000000000001p-1022
    {"tan", 0x01a56e1fc2f8f359ull, 0, 0x01a56e1fc2f8f359ull},  // 0x1.56e1fc2f8f359p-997
    {"tan", 0xbe45798ee2308c3aull, 0, 0xbe45798ee2308c3aull},  // -0x1.5798ee2308c3ap-27
    {"tan", 0x3fe0000000000000ull, 0, 0x3fe17b4f5bf3474aull},  // 0x1p-1
    {"tan", 0xbfe921fb54442d18ull, 0, 0xbfefffffffffffffull},  // -0x1.921fb54442d18p-1
    {"tan", 0x3ff921fb54442d18ull, 0, 0x434d02967c31cdb5ull},  // 0x1.921fb54442d18p+0
    {"tan", 0x400921fb54442d18ull, 0, 0xbca1a62633145c07ull},  // 0x1.921fb54442d18p+1
    {"tan", 0x4012d97c7f3321d2ull, 0, 0x4333570efd768923ull},  // 0x1.2d97c7f3321d2p+2
    {"tan", 0xc01921fb54442d18ull, 0, 0x3cb1a62633145c07ull},  // -0x1.921fb54442d18p+2
    {"tan", 0x4480f0cf064dd592ull, 0, 0xbffa0f79c1b6b258ull},  // 0x1.0f0cf064dd592p+73, glibc differs
    {"tan", 0xfe37e43c8800759cull, 0, 0xbff6be411f37ac77ull},  // -0x1.7e43c8800759cp+996
    {"tan", 0x7fefffffffffffffull, 0, 0xbf74530cfe729484ull},  // 0x1.fffffffffffffp+1023
    {"tan", 0x41d921fb54442d18ull, 0, 0xbe71a62633145c0eull},  // 0x1.921fb54442d18p+30
    {"tan", 0x657921fb54442d18ull, 0, 0x4006ee75eb209e42ull},  // 0x1.921fb54442d18p+600
    {"tan", 0x402196bdde52c614ull, 0, 0xbfe7596f1090cd16ull},  // 0x1.196bdde52c614p+3, glibc differs
    {"tan", 0xc01575db9a4a0be8ull, 0, 0x3ff4eddce94c4989ull},  // -0x1.575db9a4a0be8p+2, glibc differs
    {"tan", 0xc0216f707c7592b7ull, 0, 0x3feb5860b13c0e44ull},  // -0x1.16f707c7592b7p+3, glibc differs
    {"asin", 0xbff0000000000000ull, 0, 0xbff921fb54442d18ull},  // -0x1p+0
    {"asin", 0x3ff0000000000000ull, 0, 0x3ff921fb54442d18ull},  // 0x1p+0
    {"asin", 0x3fe0000000000000ull, 0, 0x3fe0c152382d7366ull},  // 0x1p-1
    {"asin", 0xbfe0000000000000ull, 0, 0xbfe0c152382d7366ull},  // -0x1p-1
    {"asin", 0x3fefffffffffffffull, 0, 0x3ff921fb50442d18ull},  // 0x1.fffffffffffffp-1
    {"asin", 0x16687e92154ef7acull, 0, 0x16687e92154ef7acull},  // 0x1.87e92154ef7acp-665
    {"asin", 0xbfe6a09e667f3bcdull, 0, 0xbfe921fb54442d19ull},  // -0x1.6a09e667f3bcdp-1
    {"asin", 0x3fef0a3d70a3d70aull, 0, 0x3ff5342538981ec8ull},  // 0x1.f0a3d70a3d70ap-1
    {"asin", 0x3fe82316886e4ed6ull, 0, 0x3feb5891b8d5e912ull},  // 0x1.82316886e4ed6p-1, glibc differs
    {"asin", 0xbfe7c96f11ec5264ull, 0, 0xbfead14aeb1f5bd6ull},  // -0x1.7c96f11ec5264p-1, glibc differs
    {"asin", 0x3fe043ac2e6359e6ull, 0, 0x3fe10fae283ec550ull},  // 0x1.043ac2e6359e6p-1, glibc differs
    {"acos", 0xbff0000000000000ull, 0, 0x400921fb54442d18ull},  // -0x1p+0
    {"acos", 0x3ff0000000000000ull, 0, 0x0000000000000000ull},  // 0x1p+0
    {"acos", 0x3fe0000000000000ull, 0, 0x3ff0c152382d7366ull},  // 0x1p-1
    {"acos", 0xbfe0000000000000ull, 0, 0x4000c152382d7366ull},  // -0x1p-1
    {"acos", 0x3fefffffffffffffull, 0, 0x3e50000000000000ull},  // 0x1.fffffffffffffp-1
    {"acos", 0x16687e92154ef7acull, 0, 0x3ff921fb54442d18ull},  // 0x1.87e92154ef7acp-665
    {"acos", 0xbfe6a09e667f3bcdull, 0, 0x4002d97c7f3321d2ull},  // -0x1.6a09e667f3bcdp-1
    {"acos", 0x3fef0a3d70a3d70aull, 0, 0x3fcf6eb0dd607285ull},  // 0x1.f0a3d70a3d70ap-1
    {"acos", 0xbfd8f139f8d9c7f4ull, 0, 0x3fff89bcec9137acull},  // -0x1.8f139f8d9c7f4p-2, glibc differs
    {"acos", 0xbfe937632f331c10ull, 0, 0x4003d3b2b51ae2ccull},  // -0x1.937632f331c1p-1, glibc differs
    {"acos", 0xbfeb449099b8abf6ull, 0, 0x4004b9ff27d5d784ull},  // -0x1.b449099b8abf6p-1, glibc differs
    {"atan", 0x01a56e1fc2f8f359ull, 0, 0x01a56e1fc2f8f359ull},  // 0x1.56e1fc2f8f359p-997
    {"atan", 0x3fdc000000000000ull, 0, 0x3fda64eec3cc23fdull},  // 0x1.cp-2
    {"atan", 0xbff0000000000000ull, 0, 0xbfe921fb54442d18ull},  // -0x1p+0
    {"atan", 0x4004000000000000ull, 0, 0x3ff30b6d796a4da8ull},  // 0x1.4p+1
    {"atan", 0x4415af1d78b58c40ull, 0, 0x3ff921fb54442d18ull},  // 0x1.5af1d78b58c4p+66
    {"atan", 0xfe37e43c8800759cull, 0, 0xbff921fb54442d18ull},  // -0x1.7e43c8800759cp+996
    {"atan", 0x400fe2e6afa31224ull, 0, 0x3ff5331d40ca8842ull},  // 0x1.fe2e6afa31224p+1, glibc differs
    {"atan", 0xc02317fa71f176f5ull, 0, 0xbff7767f712a1a16ull},  // -0x1.317fa71f176f5p+3, glibc differs
    {"atan", 0x400708ae2d1780d0ull, 0, 0x3ff3c8c558724aa2ull},  // 0x1.708ae2d1780dp+1, glibc differs
    {"atan2", 0x3ff0000000000000ull, 0x3ff0000000000000ull, 0x3fe921fb54442d18ull},  // 0x1p+0, 0x1p+0
    {"atan2", 0x3ff0000000000000ull, 0xbff0000000000000ull, 0x4002d97c7f3321d2ull},  // 0x1p+0, -0x1p+0
    {"atan2", 0xbff0000000000000ull, 0xbff0000000000000ull, 0xc002d97c7f3321d2ull},  // -0x1p+0, -0x1p+0
    {"atan2", 0xbff0000000000000ull, 0x3ff0000000000000ull, 0xbfe921fb54442d18ull},  // -0x1p+0, 0x1p+0
    {"atan2", 0x0000000000000000ull, 0xbff0000000000000ull, 0x400921fb54442d18ull},  // 0x0p+0, -0x1p+0
    {"atan2", 0x8000000000000000ull, 0xbff0000000000000ull, 0xc00921fb54442d18ull},  // -0x0p+0, -0x1p+0
    {"atan2", 0x8000000000000000ull, 0x8000000000000000ull, 0xc00921fb54442d18ull},  // -0x0p+0, -0x0p+0
    {"atan2", 0x3ff0000000000000ull, 0x0000000000000000ull, 0x3ff921fb54442d18ull},  // 0x1p+0, 0x0p+0
    {"atan2", 0x01a56e1fc2f8f359ull, 0x7e37e43c8800759cull, 0x0000000000000000ull},  // 0x1.56e1fc2f8f359p-997, 0x1.7e43c8800759cp+996
    {"atan2", 0x4008000000000000ull, 0xbeb0c6f7a0b5ed8dull, 0x3ff921fbadbeab1dull},  // 0x1.8p+1, -0x1.0c6f7a0b5ed8dp-20, glibc differs
    {"atan2", 0x401ef4b56784100cull, 0xbffb0dd219aa5208ull, 0x3ffc93103b23258cull},  // 0x1.ef4b56784100cp+2, -0x1.b0dd219aa5208p+0, glibc differs
    {"atan2", 0x4020a321876fdcd6ull, 0xc005b16866ac277cull, 0x3ffe2cabb7d7cf1eull},  // 0x1.0a321876fdcd6p+3, -0x1.5b16866ac277cp+1, glibc differs
    {"atan2", 0x4010124d7c2b445eull, 0xbfe4dbe6adc0a390ull, 0x3ffbb4c2a0c26da7ull},  // 0x1.0124d7c2b445ep+2, -0x1.4dbe6adc0a39p-1, glibc differs
    {"hypot", 0x4008000000000000ull, 0x4010000000000000ull, 0x4014000000000000ull},  // 0x1.8p+1, 0x1p+2
    {"hypot", 0x7e37e43c8800759cull, 0x7e37e43c8800759cull, 0x7e40e4d50f99b211ull},  // 0x1.7e43c8800759cp+996, 0x1.7e43c8800759cp+996
    {"hypot", 0x01a56e1fc2f8f359ull, 0x000012688b70e62bull, 0x01a56e1fc2f8f359ull},  // 0x1.56e1fc2f8f359p-997, 0x0.012688b70e62bp-1022
    {"hypot", 0xc014000000000000ull, 0x4028000000000000ull, 0x402a000000000000ull},  // -0x1.4p+2, 0x1.8p+3
    {"hypot", 0x3fb999999999999aull, 0x3fc999999999999aull, 0x3fcc9f25c5bfedd9ull},  // 0x1.999999999999ap-4, 0x1.999999999999ap-3, glibc differs
    {"hypot", 0x400a0671b5847258ull, 0x3fc9f7dd2294c540ull, 0x400a136325f1c39cull},  // 0x1.a0671b5847258p+1, 0x1.9f7dd2294c54p-3, glibc differs
    {"hypot", 0xbff2370aaa5466a8ull, 0x3fecc4939fe3b9a0ull, 0x3ff735a66740292eull},  // -0x1.2370aaa5466a8p+0, 0x1.cc4939fe3b9ap-1, glibc differs
    {"hypot", 0x401e7a55ed8f29c4ull, 0x4020bc09b1bb990cull, 0x4026a2248f102effull},  // 0x1.e7a55ed8f29c4p+2, 0x1.0bc09b1bb990cp+3, glibc differs
};
// clang-format on

// Read through volatiles, so the compiler cannot work a result out from a constant argument.
float CallFloat(const std::string& fn, float x, float y) {
  volatile float vx = x, vy = y;
  if (fn == "sinf") return std::sin(vx);
  if (fn == "cosf") return std::cos(vx);
  if (fn == "tanf") return std::tan(vx);
  if (fn == "asinf") return std::asin(vx);
  if (fn == "acosf") return std::acos(vx);
  if (fn == "atanf") return std::atan(vx);
  if (fn == "atan2f") return std::atan2(vx, vy);
  if (fn == "hypotf") return std::hypot(vx, vy);
  ADD_FAILURE() << "no function " << fn;
  return 0;
}

double CallDouble(const std::string& fn, double x, double y) {
  volatile double vx = x, vy = y;
  if (fn == "sin") return std::sin(vx);
  if (fn == "cos") return std::cos(vx);
  if (fn == "tan") return std::tan(vx);
  if (fn == "asin") return std::asin(vx);
  if (fn == "acos") return std::acos(vx);
  if (fn == "atan") return std::atan(vx);
  if (fn == "atan2") return std::atan2(vx, vy);
  if (fn == "hypot") return std::hypot(vx, vy);
  ADD_FAILURE() << "no function " << fn;
  return 0;
}

TEST(MathFunctions, FloatResultsAreMuslsToTheBit) {
  for (const FloatCase& c : kFloatCases) {
    const float x = std::bit_cast<float>(c.x), y = std::bit_cast<float>(c.y);
    SCOPED_TRACE(std::string(c.fn) + "(" + std::to_string(x) + ", " + std::to_string(y) + ")");
    EXPECT_EQ(std::bit_cast<uint32_t>(CallFloat(c.fn, x, y)), c.want);
  }
}

TEST(MathFunctions, DoubleResultsAreMuslsToTheBit) {
  for (const DoubleCase& c : kDoubleCases) {
    const double x = std::bit_cast<double>(c.x), y = std::bit_cast<double>(c.y);
    SCOPED_TRACE(std::string(c.fn) + "(" + std::to_string(x) + ", " + std::to_string(y) + ")");
    EXPECT_EQ(std::bit_cast<uint64_t>(CallDouble(c.fn, x, y)), c.want);
  }
}

// gcc turns a sine and a cosine of one angle into one sincos call, and Bullet's libraries call
// sincosf too: both halves must be the separate functions' results.
TEST(MathFunctions, SincosGivesTheSeparateResults) {
  for (const FloatCase& c : kFloatCases) {
    if (std::string(c.fn) != "sinf") continue;
    volatile float x = std::bit_cast<float>(c.x);
    float s = 0, co = 0;
    ::sincosf(x, &s, &co);
    EXPECT_EQ(std::bit_cast<uint32_t>(s), std::bit_cast<uint32_t>(CallFloat("sinf", x, 0))) << x;
    EXPECT_EQ(std::bit_cast<uint32_t>(co), std::bit_cast<uint32_t>(CallFloat("cosf", x, 0))) << x;
    const float a = x;
    const float both[2] = {std::sin(a), std::cos(a)};
    EXPECT_EQ(std::bit_cast<uint32_t>(both[0]), std::bit_cast<uint32_t>(s)) << x;
    EXPECT_EQ(std::bit_cast<uint32_t>(both[1]), std::bit_cast<uint32_t>(co)) << x;
  }
  for (const DoubleCase& c : kDoubleCases) {
    if (std::string(c.fn) != "sin") continue;
    volatile double x = std::bit_cast<double>(c.x);
    double s = 0, co = 0;
    ::sincos(x, &s, &co);
    EXPECT_EQ(std::bit_cast<uint64_t>(s), c.want) << x;
    EXPECT_EQ(std::bit_cast<uint64_t>(co), std::bit_cast<uint64_t>(CallDouble("cos", x, 0))) << x;
  }
}

// Bullet's own compiled code, in its shared library, calls these functions too: a hinge's angle is
// atan2f of two dot products. With the hinge's frames at rest and body B's basis holding the
// arguments in its second column, the products are the arguments themselves, so the angle is
// atan2f of them as Bullet's library calls it.
TEST(MathFunctions, BulletsLibrariesCallTheGamesFunctions) {
  btSphereShape ball(0.5f);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ball);
  btRigidBody a(info), b(info);
  const btTransform frame = btTransform::getIdentity();
  btHingeConstraint hinge(a, b, frame, frame);
  int checked = 0;
  for (const FloatCase& c : kFloatCases) {
    if (std::string(c.fn) != "atan2f") continue;
    const float y = std::bit_cast<float>(c.x), x = std::bit_cast<float>(c.y);
    // Positive finite arguments come through the products unchanged.
    if (!(y > 0 && x > 0 && std::isfinite(y) && std::isfinite(x))) continue;
    btTransform transB = btTransform::getIdentity();
    transB.getBasis().setValue(1, y, 0, 0, x, 0, 0, 0, 1);
    SCOPED_TRACE("atan2f(" + std::to_string(y) + ", " + std::to_string(x) + ")");
    EXPECT_EQ(std::bit_cast<uint32_t>(hinge.getHingeAngle(btTransform::getIdentity(), transB)), c.want);
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
