// The message box's shared part: the text always goes to standard error as well,
// so whoever started the program from a shell or a script sees why it stopped;
// the backend then shows the box where it can.
#include "platform/MessageBox.h"

#include "platform/Backend.h"

#include <cstdio>

namespace Platform
{
int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "";
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    Backend::ShowMessageBox(owner, text, caption, flags);
    return IDOK;
}
} // namespace Platform
