/* The least a program can do for DRUV's start-up: write the main menu and
 * the first prompt to standard error in one call, and end. */
#include <unistd.h>

static const char MENU[] =
    "DRUV V2.2 1987\t\t\tMain Menu\t\tRelease A.01\r\n\r\n"
    "Operations : C : Logic Compiler      System Operations : R : Run OS Commands\r\n"
    "             O : Optimizer                               E : Exit to OS\r\n"
    "             J : JEDEC Output/List Equations             H : Help\r\n"
    "             T : Test Vector Generator\r\n"
    "             S : Simulator\r\n\r\n"
    "Enter Command: ";

int main(void) {
  return write(2, MENU, sizeof MENU - 1) == (ssize_t)(sizeof MENU - 1) ? 0 : 1;
}
