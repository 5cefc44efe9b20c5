// SPDX-License-Identifier: GPL-2.0-or-later
/* A sound card for the benchmark, loaded with LD_PRELOAD into the player.
 *
 * alsasink hands its samples to snd_pcm_writei(); this stand-in takes them
 * like a card with a BENCH_CARD_BUFFER_MS buffer (default 200) draining at
 * BENCH_RATE frames per second (default 44100), so the pipeline runs at
 * real-time speed as on a receiver, and writes the CLOCK_MONOTONIC time of
 * the first call ("seconds.nanoseconds") to the file named by
 * BENCH_FIRST_WRITE. The ALSA device behind it is never written to. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef long snd_pcm_sframes_t;
typedef unsigned long snd_pcm_uframes_t;
typedef struct snd_pcm snd_pcm_t;

static double now(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

static double env_number(const char *name, double fallback) {
  const char *text = getenv(name);
  return text != NULL ? atof(text) : fallback;
}

static void record_first_write(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const char *path = getenv("BENCH_FIRST_WRITE");
  FILE *file = path != NULL ? fopen(path, "w") : NULL;
  if (file == NULL) return;
  fprintf(file, "%lld.%09ld\n", (long long)ts.tv_sec, ts.tv_nsec);
  fclose(file);
}

snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t *pcm, const void *buffer, snd_pcm_uframes_t frames) {
  (void)pcm;
  (void)buffer;
  /* alsasink writes from one thread only. */
  static double start = -1, rate, buffer_seconds;
  static double written;  // frames since the first write
  if (start < 0) {
    record_first_write();
    start = now();
    rate = env_number("BENCH_RATE", 44100);
    buffer_seconds = env_number("BENCH_CARD_BUFFER_MS", 200) / 1000;
  }
  written += (double)frames;
  // Block while the card's buffer is over full, as a real card does.
  double wait = start + written / rate - buffer_seconds - now();
  if (wait > 0) {
    struct timespec ts = {(time_t)wait, (long)((wait - (time_t)wait) * 1e9)};
    nanosleep(&ts, NULL);
  }
  return (snd_pcm_sframes_t)frames;
}
