// What the files of CXFrameApp share and its header does not show.
#pragma once

namespace Brellik::Gamebase
{
class CXFrameApp;

namespace FrameShared
{
// The application running (CXFrameApp::MainApp), set by Run and by the main window.
extern CXFrameApp* mainApp;
} // namespace FrameShared
} // namespace Brellik::Gamebase
