#ifndef RUMO_HID_H
#define RUMO_HID_H
/* CPU temperature from the HID temperature sensors, and the window server's background-cursor switch. */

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

/* 0, or -1 when no sensor answered (or none exists). */
int rumo_read_temperature(rumo_temperature* out);

/* Lets the app set the cursor while another app is active: 0 when taken, -1 on failure.
 * The one function of this layer called on the main thread. */
int rumo_cursor_in_background(int flag);

#ifdef __cplusplus
}
#endif

#endif
