/* The device build's entry point, in place of the start-up code a C library or the chip's vendor
 * brings: runs the example's checks and keeps their outcome where a debugger finds it. */
int main(void);

volatile int example_outcome;

void _start(void) {
  example_outcome = main();
  for (;;) {
  }
}
