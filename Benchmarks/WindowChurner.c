// Another program's window mapped and unmapped over a place on the screen as fast as the X server takes
// it, or RATE times a second, for a given time: what a hostile or broken client of the same display does to
// the windows below.
// Usage: WindowChurner X Y WIDTH HEIGHT SECONDS [RATE]
#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now(void) {
    struct timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return (double)time.tv_sec + (double)time.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        fprintf(stderr, "usage: %s X Y WIDTH HEIGHT SECONDS [RATE]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(connection)) {
        fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {screen->white_pixel, 1}; // override-redirect: no window manager in the way
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, (int16_t)atoi(argv[1]),
                      (int16_t)atoi(argv[2]), (uint16_t)atoi(argv[3]), (uint16_t)atoi(argv[4]), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    const double start = now();
    const double end = start + atof(argv[5]);
    const double rate = argc == 7 ? atof(argv[6]) : 0;
    long rounds = 0;
    while (now() < end) {
        if (rate > 0) {
            const double due = start + (double)rounds / rate;
            if (due > now()) {
                const double wait = due - now();
                struct timespec pause = {(time_t)wait, (long)((wait - (double)(time_t)wait) * 1e9)};
                xcb_flush(connection);
                nanosleep(&pause, NULL);
            }
        }
        xcb_map_window(connection, window);
        xcb_unmap_window(connection, window);
        // A round trip now and then keeps the requests at the server's pace instead of in our buffer.
        if (++rounds % 64 == 0) {
            free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));
        }
    }
    xcb_destroy_window(connection, window);
    xcb_disconnect(connection);
    printf("%ld maps and unmaps\n", rounds);
    return 0;
}
