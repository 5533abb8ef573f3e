#ifndef RUMO_SMC_H
#define RUMO_SMC_H
/* Keys of the system management controller: system power (PSTR), adapter power (PDTR), GPU temperatures. */

#include "rumo_hid.h"

#ifdef __cplusplus
extern "C" {
#endif

/* `key` must be exactly 4 characters. 0 with the value, or -1 when the key is missing or not a float. */
int rumo_smc_read_float(const char* key, double* out) RUMO_NOEXCEPT;
/* Average, maximum and count of the GPU temperature keys that read between 0 and 150 degrees; -1 if none. */
int rumo_smc_gpu_temperature(rumo_temperature* out) RUMO_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
