#include <iostream>

#include "app/app_options.h"
#include "app/game_runner.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseArgs(argc, argv, error);
  if (!options) {
    std::cerr << "shieldrush: " << error << "\n" << app::Usage();
    return 2;
  }
  return app::RunGame(*options);
}
