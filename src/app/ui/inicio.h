#pragma once

// Runs the whole program: start-up, event loop, shutdown. Returns the exit code.
int ExecutaPrograma(int argc, char* argv[]);
