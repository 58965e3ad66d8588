# A toolchain file for a Cortex-M0+ with Debian's arm-none-eabi-gcc, as a firmware project has
# one (cmake -DCMAKE_TOOLCHAIN_FILE=cortex-m0plus.cmake ...). Programs, such as zendrel's, run on
# the build machine; libraries, headers and packages are looked for below CMAKE_FIND_ROOT_PATH
# only, where the device's files are, so CMAKE_PREFIX_PATH alone finds no package installed
# elsewhere: name its folder, or add its prefix to the roots:
#   -Dzendrel_DIR=<prefix>/lib/cmake/zendrel   or   -DCMAKE_FIND_ROOT_PATH=<prefix>
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_C_FLAGS_INIT "-mcpu=cortex-m0plus -mthumb")
set(CMAKE_CXX_FLAGS_INIT "-mcpu=cortex-m0plus -mthumb")
# The compiler checks build a library: a program would need the device's start-up code.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/lib/arm-none-eabi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
