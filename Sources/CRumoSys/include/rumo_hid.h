#ifndef RUMO_HID_H
#define RUMO_HID_H
/* CPU temperature from the HID temperature sensors. */

#include "rumo_defs.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Degrees Celsius over the sensors of one kind that answered. */
typedef struct rumo_temperature {
    double average;
    double maximum;
    int32_t count; /* sensors that answered */
    int32_t kind;  /* 1 CPU cluster sensors, 2 die sensor; set only by rumo_read_temperature */
} rumo_temperature;

RUMO_LAYOUT(sizeof(rumo_temperature) == 24 && offsetof(rumo_temperature, maximum) == 8 &&
                offsetof(rumo_temperature, count) == 16 && offsetof(rumo_temperature, kind) == 20,
            "rumo_temperature layout");

/* 0, or -1 when no sensor answered (or none exists). */
int rumo_read_temperature(rumo_temperature* out) RUMO_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif
