#ifndef CRUMOSYS_H
#define CRUMOSYS_H
/* The low-level reading layer: plain C functions named rumo_*, fixed-size records, a negative number or a
 * null handle on failure, never an exception. Every call after creation runs on the sampler queue. */

#include "rumo_cpu.h"
#include "rumo_gpu.h"
#include "rumo_hid.h"
#include "rumo_pointer.h"
#include "rumo_smc.h"
#include "rumo_sys.h"

#endif
