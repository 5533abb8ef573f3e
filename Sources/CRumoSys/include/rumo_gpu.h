#ifndef RUMO_GPU_H
#define RUMO_GPU_H
/* The GPU: its performance-state table, IOReport state residencies and energy, and the graphics driver's
 * own statistics. Unknown numbers hold -1. */

#include "rumo_defs.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct rumo_gpu_sampler rumo_gpu_sampler;

typedef struct rumo_gpu_freq {
    double active;         /* busy share of the interval; -1 unknown */
    double mhz;            /* residency-weighted MHz; -1 none */
    double max_mhz;        /* top table MHz; -1 none */
    int32_t active_states; /* non-idle states the channel lists */
    int32_t table_values;  /* values of the table in use */
    int32_t beyond_index;  /* first non-idle state past the table used in the interval; -1 none */
    char beyond_name[32];  /* that state's name, zero-terminated */
} rumo_gpu_freq;

RUMO_LAYOUT(sizeof(rumo_gpu_freq) == 72 && offsetof(rumo_gpu_freq, mhz) == 8 &&
                offsetof(rumo_gpu_freq, max_mhz) == 16 && offsetof(rumo_gpu_freq, active_states) == 24 &&
                offsetof(rumo_gpu_freq, table_values) == 28 && offsetof(rumo_gpu_freq, beyond_index) == 32 &&
                offsetof(rumo_gpu_freq, beyond_name) == 36,
            "rumo_gpu_freq layout");

typedef struct rumo_gpu_stats {
    double utilization; /* 0 to 1; -1 none */
    double memory;      /* bytes of system memory the GPU uses; -1 none */
} rumo_gpu_stats;

RUMO_LAYOUT(sizeof(rumo_gpu_stats) == 16 && offsetof(rumo_gpu_stats, memory) == 8, "rumo_gpu_stats layout");

/* Null only when memory runs out; a sampler without table or subscription is still returned. It reads the
 * registry and IOReport of the context current at its creation for its whole life: after rumo_sys_reset,
 * create a new one to read the new tree. */
rumo_gpu_sampler* rumo_gpu_sampler_create(void) RUMO_NOEXCEPT;
void rumo_gpu_sampler_destroy(rumo_gpu_sampler* sampler) RUMO_NOEXCEPT;
/* 0, or -1 when no sample, delta or "GPUPH" channel could be had. */
int rumo_gpu_sampler_update(rumo_gpu_sampler* sampler, rumo_gpu_freq* out) RUMO_NOEXCEPT;
/* The computation behind the update: `n` states with their residencies and idle flags, over `count` table
 * values in MHz (the n-th active state runs at the n-th value). */
void rumo_gpu_frequency(const int64_t* residencies, const bool* idle, int32_t n, const double* table,
                        int32_t count, rumo_gpu_freq* out) RUMO_NOEXCEPT;
/* Joules the GPU used since the previous call, or -1. */
double rumo_gpu_sampler_energy(rumo_gpu_sampler* sampler) RUMO_NOEXCEPT;
/* The diagnostic report's length in bytes (always zero-terminated); -1 for a null sampler or buffer. */
int32_t rumo_gpu_sampler_describe(rumo_gpu_sampler* sampler, char* out, int32_t len) RUMO_NOEXCEPT;

/* 0 with the driver's figures (either may be -1), or -1 when it reports no statistics. */
int rumo_gpu_read_stats(rumo_gpu_stats* out) RUMO_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
