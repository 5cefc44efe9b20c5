// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/set_mute.h"

#include <fcntl.h>
#include <linux/dvb/audio.h>
#include <sys/ioctl.h>

void set_mute(int mute) {
  // The descriptor stays open: the process ends right after this call.
  int fd = open("/dev/dvb/adapter0/audio0", O_RDWR | O_CLOEXEC);
  if (fd >= 0) ioctl(fd, AUDIO_SET_MUTE, mute != 0 ? 1 : 0);
}
