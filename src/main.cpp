// Program entry only: everything else starts in run_main.
#include <cstdio>
#include <exception>
#include <new>

#include "driver/driver.h"
#include "platform/heap.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    mirvel::configure_heap();
    try {
        int code = mirvel::run_main(argc, argv);
        mirvel::platform_shutdown();
        return code;
    } catch (const std::bad_alloc&) {
        mirvel::platform_shutdown();
        std::fputs("\nOut of memory: the run was stopped.\n", stderr);
    } catch (const std::exception& e) {
        mirvel::platform_shutdown();
        std::fprintf(stderr, "\nInternal error: %s\n", e.what());
    }
    // Reached only after one of the two handlers above, so any caught exception ends with exit
    // status 1.
    return 1;
}
