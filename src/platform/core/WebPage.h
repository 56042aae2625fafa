#pragma once
// The page around the web build: whether the game runs in a browser (or under node, for the
// headless tests), and what it tells the page. Only the web build has these.

namespace fl::WebPage {

// In a browser page (not node).
bool InBrowser();

// Tells the page a run has ended with this exit code (the page shows it and keeps the canvas).
void RunEnded(int exitCode);

}  // namespace fl::WebPage
