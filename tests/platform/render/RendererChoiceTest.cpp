// The window's renderer where OpenGL rasterises on the CPU: the renderer strings that give such
// an OpenGL away, and those of GPUs that must keep their OpenGL renderer.

#include <gtest/gtest.h>

#include <string>

#include "platform/render/RendererChoice.h"

namespace {

TEST(RendererChoiceTest, TellsSoftwareRasterisersFromGpus) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"LLVMPIPE (LLVM 11.0.1, 128 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Google SwiftShader", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fl::RendererChoice::IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
