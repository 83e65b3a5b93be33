#include <iostream>

#include "app/app_options.h"
#include "app/game_runner.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseArgs(argc, argv, error);
  if (!options) {
    std::cerr << "shieldrush: " << error << " (shieldrush --help lists the flags)\n";
    return 2;
  }
  if (options->help) {
    std::cout << app::Usage();
    return 0;
  }
  try {
    return app::RunGame(*options);
  } catch (const std::exception& e) {
    // No window, no GL context, a shader the driver refuses: one line, and a failing status.
    std::cerr << "shieldrush: " << e.what() << "\n";
    return 1;
  }
}
