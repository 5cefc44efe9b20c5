// SPDX-License-Identifier: GPL-2.0-or-later
/* Stand-in for the DVB audio device, loaded with LD_PRELOAD.
 *
 * Opening "/dev/dvb/adapter0/audio0" gives a descriptor of /dev/null and
 * appends "open <flags>" to the file named by DVB_PROBE_LOG; an ioctl on
 * that descriptor succeeds and appends "ioctl <request> <argument>" (all
 * numbers in hexadecimal). Every other call goes to the C library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>

// Compared with the whole path handed to the open calls, so only this exact spelling is
// intercepted. A relative or differently spelled path to the same file goes on to the C library.
static const char device[] = "/dev/dvb/adapter0/audio0";
// Stays -1 until the device is first opened. Each later interception overwrites it, so ioctl
// recognises only the most recent descriptor, and closing that descriptor does not reset the
// value.
static int device_fd = -1;

// Reopens the log in append mode for each line and closes it again, so lines from every call pile
// up in order. With DVB_PROBE_LOG unset or the file not openable, the line is silently dropped.
static void record(const char *format, ...) {
  const char *path = getenv("DVB_PROBE_LOG");
  if (path == NULL) return;
  FILE *log = fopen(path, "a");
  if (log == NULL) return;
  va_list args;
  va_start(args, format);
  vfprintf(log, format, args);
  va_end(args);
  fclose(log);
}

typedef int (*openat_fn)(int, const char *, int, ...);

static int forward_open(const char *symbol, int dirfd, const char *path, int flags, mode_t mode) {
  if (path != NULL && strcmp(path, device) == 0) {
    record("open %x\n", (unsigned)flags);
    openat_fn real = (openat_fn)dlsym(RTLD_NEXT, "openat");
    // The next openat in lookup order is the C library's, so opening /dev/null here does not
    // re-enter these wrappers. The caller's flags are only logged, not applied.
    device_fd = real(AT_FDCWD, "/dev/null", O_RDWR | O_CLOEXEC);
    return device_fd;
  }
  if (strcmp(symbol, "open") == 0 || strcmp(symbol, "open64") == 0) {
    int (*real)(const char *, int, ...) = dlsym(RTLD_NEXT, symbol);
    return real(path, flags, mode);
  }
  openat_fn real = (openat_fn)dlsym(RTLD_NEXT, symbol);
  return real(dirfd, path, flags, mode);
}

// A mode argument follows only when O_CREAT or O_TMPFILE is set, so it is read only then;
// otherwise 0 is passed on.
static mode_t mode_of(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(args, mode_t) : 0;
}

int open(const char *path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_of(flags, args);
  va_end(args);
  return forward_open("open", AT_FDCWD, path, flags, mode);
}

int open64(const char *path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_of(flags, args);
  va_end(args);
  return forward_open("open64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_of(flags, args);
  va_end(args);
  return forward_open("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_of(flags, args);
  va_end(args);
  return forward_open("openat64", dirfd, path, flags, mode);
}

int __open_2(const char *path, int flags) { return forward_open("openat", AT_FDCWD, path, flags, 0); }

int __open64_2(const char *path, int flags) {
  return forward_open("openat64", AT_FDCWD, path, flags, 0);
}

int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void *arg = va_arg(args, void *);
  va_end(args);
  // The fd >= 0 test keeps a descriptor of -1 from matching while no device has been opened.
  if (fd >= 0 && fd == device_fd) {
    record("ioctl %lx %lx\n", request, (unsigned long)arg);
    return 0;
  }
  int (*real)(int, unsigned long, ...) = dlsym(RTLD_NEXT, "ioctl");
  return real(fd, request, arg);
}
