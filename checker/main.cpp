#include "checker/run.h"

int main(int argc, char** argv) { checker::run(argc, argv); }
