/*
 * Hands the command line to App::Main and returns its exit code.
 */
#include "App.h"

int main(int argc, char** argv) {
    return App::Main(argc, argv);
}
