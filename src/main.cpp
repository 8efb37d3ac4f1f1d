// The Gloamrun program: builds the game's application object, creates the main
// window and runs. The object lives here and not in the game code, which the tests
// and tools link as well.
#include "game/Vesk.h"

int main(int argc, char** argv)
{
    // Constructed on first pass, so that the engine's singletons it uses already exist.
    static Vesk app;
    app.SetCommandLine(argc, argv);
    app.CreateMainWindow();
    return app.Run();
}
