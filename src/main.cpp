// The Gloamrun program: builds the game's application object, creates the main
// window and runs. The object lives here and not in the game code, which the tests
// and tools link as well.
#include "game/Vesk.h"
#include "platform/CommandLine.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Constructed on first pass, so that the engine's singletons it uses already exist.
    static Vesk app;
    const std::vector<std::string> arguments = Platform::CommandLineArguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments)
        pointers.push_back(argument.c_str());
    app.SetCommandLine(static_cast<int>(pointers.size()), pointers.data());
    app.CreateMainWindow();
    return app.Run();
}
