#ifndef RUMO_CPU_H
#define RUMO_CPU_H
/* CPU frequency tables, IOReport state residencies per core, and the cluster letter of every CPU. */

#include "rumo_defs.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct rumo_cpu_sampler rumo_cpu_sampler;

/* One core's frequency over the interval since the previous update. Unknown numbers hold -1. */
typedef struct rumo_core_freq {
    char channel[32]; /* IOReport channel name, zero-terminated */
    char kind;        /* cluster letter from the channel name */
    int32_t index;    /* core number from the channel name */
    double active;    /* share of the interval in non-idle states, 0 to 1; -1 when no time was reported */
    double mhz;       /* residency-weighted mean frequency */
    double max_mhz;   /* the table's last value */
    int32_t steps;    /* non-idle states the channel lists */
    int32_t tables;   /* tables the sampler holds */
    int32_t fitting;  /* tables with exactly `steps` values */
} rumo_core_freq;

RUMO_LAYOUT(sizeof(rumo_core_freq) == 80 && offsetof(rumo_core_freq, kind) == 32 &&
                offsetof(rumo_core_freq, index) == 36 && offsetof(rumo_core_freq, active) == 40 &&
                offsetof(rumo_core_freq, mhz) == 48 && offsetof(rumo_core_freq, max_mhz) == 56 &&
                offsetof(rumo_core_freq, steps) == 64 && offsetof(rumo_core_freq, tables) == 68 &&
                offsetof(rumo_core_freq, fitting) == 72,
            "rumo_core_freq layout");

/* Null only when memory runs out; a sampler without tables or subscription is still returned. It reads the
 * registry and IOReport of the context current at its creation for its whole life: after rumo_sys_reset,
 * create a new one to read the new tree. */
rumo_cpu_sampler* rumo_cpu_sampler_create(void) RUMO_NOEXCEPT;
void rumo_cpu_sampler_destroy(rumo_cpu_sampler* sampler) RUMO_NOEXCEPT;
/* Records sorted by channel; -1 when no sample or delta could be formed. */
int32_t rumo_cpu_sampler_update(rumo_cpu_sampler* sampler, rumo_core_freq* out, int32_t max) RUMO_NOEXCEPT;
/* The diagnostic report's length in bytes (always zero-terminated); -1 for a null sampler or buffer. */
int32_t rumo_cpu_sampler_describe(rumo_cpu_sampler* sampler, char* out, int32_t len) RUMO_NOEXCEPT;

/* 1 when the text after the last '_' is one letter A-Z, "CPU" and 1 to 6 digits; 0 otherwise. */
int rumo_core_channel_parse(const char* name, char* kind, int32_t* index) RUMO_NOEXCEPT;
/* Orders core channels by prefix, letter and number; anything else by strcmp. */
int rumo_core_channel_compare(const char* a, const char* b) RUMO_NOEXCEPT;
/* Cluster letter per logical CPU id; the highest id stored + 1, or -1 when the device tree has no cpus. */
int32_t rumo_cpu_cluster_types(uint8_t* types, int32_t len) RUMO_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
