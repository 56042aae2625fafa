// Launch probe for bench/memlaunch: starts a program and polls the X server for its window.
//
// Usage: launch_probe WATCH_MS TOLERANCE_PERCENT program [arguments...]
//
// From the moment the program is started it asks the X server, every 2 ms, for the largest
// mapped top-level window and reads its pixels (through shared memory, so polling costs the
// program little). After WATCH_MS the program is ended and the probe prints three figures in
// milliseconds from the start: the window first mapped, the window first filled (not all one
// colour), and the menu complete: the first poll whose picture differs from the last one in
// fewer than TOLERANCE_PERCENT of the pixels (every eighth pixel of every eighth row is
// compared; the game's menu is animated, clouds drift, so an unchanging picture never comes).
// A figure that never came is printed as -1.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxPolls = 4000, kStep = 8 };

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int IgnoreErrors(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

static Window LargestMapped(Display* d, Window root, int* w, int* h) {
  Window r, p, *kids = NULL, best = 0;
  unsigned n = 0;
  int bw = 0, bh = 0;
  if (!XQueryTree(d, root, &r, &p, &kids, &n)) return 0;
  for (unsigned i = 0; i < n; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, kids[i], &a)) continue;
    if (a.map_state == IsViewable && a.width >= 160 && a.height >= 120 && a.width * a.height > bw * bh) {
      best = kids[i];
      bw = a.width;
      bh = a.height;
    }
  }
  if (kids) XFree(kids);
  *w = bw;
  *h = bh;
  return best;
}

static double times[kMaxPolls];
static uint32_t* samples[kMaxPolls];

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: launch_probe WATCH_MS TOLERANCE_PERCENT program [arguments...]\n");
    return 2;
  }
  const double watch = atof(argv[1]), tolerance = atof(argv[2]);
  Display* d = XOpenDisplay(NULL);
  if (!d || !XShmQueryExtension(d)) {
    fprintf(stderr, "launch_probe: no X display with shared memory\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(d);
  const int screen = DefaultScreen(d);
  const double t0 = NowMs();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  double mapped = -1, filled = -1;
  int polls = 0, sw = 0, sh = 0, iw = 0, ih = 0;
  XImage* im = NULL;
  XShmSegmentInfo shm;
  while (NowMs() - t0 < watch && polls < kMaxPolls) {
    int w, h;
    const Window win = LargestMapped(d, root, &w, &h);
    const double t = NowMs() - t0;
    if (win) {
      if (mapped < 0) mapped = t;
      if (!im || iw != w || ih != h) {
        if (im) {
          XShmDetach(d, &shm);
          XDestroyImage(im);
          shmdt(shm.shmaddr);
          shmctl(shm.shmid, IPC_RMID, 0);
        }
        im = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, NULL, &shm, w, h);
        shm.shmid = shmget(IPC_PRIVATE, (size_t)im->bytes_per_line * im->height, IPC_CREAT | 0600);
        shm.shmaddr = im->data = shmat(shm.shmid, 0, 0);
        shm.readOnly = False;
        XShmAttach(d, &shm);
        iw = w;
        ih = h;
      }
      if (XShmGetImage(d, win, im, 0, 0, AllPlanes)) {
        const uint32_t first = (*(uint32_t*)im->data) & 0xffffff;
        int uniform = 1;
        for (int y = 0; y < h && uniform; y++) {
          const uint32_t* row = (const uint32_t*)(im->data + (size_t)y * im->bytes_per_line);
          for (int x = 0; x < w; x++)
            if ((row[x] & 0xffffff) != first) {
              uniform = 0;
              break;
            }
        }
        if (!uniform) {
          if (filled < 0) filled = t;
          sw = w / kStep;
          sh = h / kStep;
          uint32_t* s = malloc(sizeof(uint32_t) * (size_t)sw * sh);
          for (int y = 0; y < sh; y++) {
            const uint32_t* row = (const uint32_t*)(im->data + (size_t)(y * kStep) * im->bytes_per_line);
            for (int x = 0; x < sw; x++) s[y * sw + x] = row[x * kStep] & 0xffffff;
          }
          times[polls] = t;
          samples[polls++] = s;
        }
      }
    }
    usleep(2000);
  }
  int status;
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  double complete = -1;
  if (polls > 1) {
    const uint32_t* last = samples[polls - 1];
    for (int i = 0; i < polls; i++) {
      int differ = 0;
      for (int k = 0; k < sw * sh; k++)
        if (samples[i][k] != last[k]) differ++;
      if (differ * 100.0 / (sw * sh) < tolerance) {
        complete = times[i];
        break;
      }
    }
  }
  printf("%.1f %.1f %.1f\n", mapped, filled, complete);
  return 0;
}
