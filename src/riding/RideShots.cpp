/*
 * Builds a numbered file name for each shot and has the display save it in the ride's folder.
 */
#include "riding/RideShots.h"

#include <cstdio>
#include <system_error>

#include "platform/core/Runtime.h"
#include "platform/render/Display.h"

void RideShots::Take(fl::Runtime& rt, const std::string& name) {
  if (dir_.empty()) return;
  auto* display = rt.Module<fl::Display>();
  if (!display) return;
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  char file[128];
  // The number advances only here, so a call that returned early leaves no gap.
  std::snprintf(file, sizeof file, "level%02d_%s%02d_%s.png", level_, kind_.c_str(), next_++, name.c_str());
  display->SaveScreenshot(dir_ / file);
}
