// The editor's file work: loading, new levels, saving, reverting, the test-play,
// and the questions asked before any of them drops unsaved edits.
#include "game/CGSEdit.h"

#include "core/EventQueue.h"
#include "core/Log.h"
#include "framework/GameStateManager.h"
#include "game/CGSEditInternal.h"
#include "game/LevelCheck.h"
#include "game/TileCatalogue.h"
#include "io/AppPath.h"
#include "io/ByteBuffer.h"
#include "platform/FileSystem.h"
#include "text/TextFormat.h"

#include <algorithm>
#include <filesystem>
#include <set>

using namespace EditorDetail;

namespace
{
// Using the error_code form, a path that cannot be checked gives false instead of throwing. An
// empty path is false at once.
bool FileThere(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}
} // namespace

// A name is 1 to 64 ASCII letters, digits, '_' or '-'. Example: "my-level_2" passes; "a b" and a
// 65-character name fail.
bool EditorDetail::ValidLevelName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// Collects the stems of the ".dat" files in the program's "data" folder and in the per-user
// folder. The std::set drops a name found in both and keeps them sorted.
std::vector<std::string> CGSEdit::AvailableLevels()
{
    std::set<std::string> names;
    std::vector<std::string> folders = {MakeAppPath("data")};
    // The per-user folder is taken from the path of a one-letter name by cutting its last five
    // characters, the length of "x.dat". An empty path means there is no per-user folder to scan.
    const std::string user = Level::UserLevelPath("x");
    if (!user.empty())
        folders.push_back(user.substr(0, user.size() - 5));
    for (const std::string& folder : folders)
    {
        std::error_code error;
        std::filesystem::directory_iterator it(std::filesystem::u8path(folder), error);
        // A folder that is missing or cannot be read is skipped, not reported.
        if (error)
            continue;
        for (const auto& entry : it)
        {
            const std::filesystem::path path = entry.path();
            if (path.extension() != ".dat")
                continue;
            const std::u8string stem = path.stem().u8string();
            const std::string name(stem.begin(), stem.end());
            // The title screen's level and the text database are no levels to edit.
            if (ValidLevelName(name) && name != "texts")
                names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

// Creates a width × height grid and paints every cell with TileBlack.
void CGSEdit::FillBlack(int32_t width, int32_t height)
{
    World.Create(width, height);
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y)
            World.SetTileFromCatalogue(x, y, Gloamrun::TileBlack);
}

// Starts a fresh session on the named level. It sets the name and level number, loads the file,
// falls back to a 20 × 15 black grid, and clears undo, redo, the running edit and Dirty.
void CGSEdit::LoadLevel(const std::string& name)
{
    Selected = nullptr;
    EditedName = name;
    LevelNumber = 0;
    // A number is read only from "level" plus one to four digits, since the whole name is under 10
    // characters. That keeps std::stoi in range. "level12" gives 12; "level", "levelX" and
    // "level12345" give 0.
    if (name.rfind("level", 0) == 0 && name.size() > 5 &&
        name.find_first_not_of("0123456789", 5) == std::string::npos && name.size() < 10)
        LevelNumber = std::stoi(name.substr(5));
    if (!World.Load(name))
        FillBlack(20, 15);
    UndoSteps.clear();
    RedoSteps.clear();
    m_HaveBefore = false;
    m_Stroke = false;
    Dirty = false;
}

// Sides are clamped to MinSide ... MaxSide, so 10 × 300 becomes 16 × 256. Objects go first and the
// camera returns to the corner.
void CGSEdit::NewLevel(const std::string& name, int32_t width, int32_t height)
{
    Selected = nullptr;
    EditedName = name;
    LevelNumber = 0;
    World.ClearObjects();
    FillBlack(std::clamp(width, MinSide, MaxSide), std::clamp(height, MinSide, MaxSide));
    World.CameraX = World.CameraY = 0.0f;
    UndoSteps.clear();
    RedoSteps.clear();
    m_HaveBefore = false;
    m_Stroke = false;
    // Nothing of it is on disk yet.
    Dirty = true;
}

void CGSEdit::SetStatus(const std::string& text)
{
    StatusText = text;
    StatusTime = StatusSeconds;
}

// Save reports the path it wrote through its out argument, and that path appears in the status. On
// failure the error is logged and shown, and Dirty stays as it was.
bool CGSEdit::SaveNow()
{
    std::string path;
    if (World.Save(EditedName, &path))
    {
        Dirty = false;
        SetStatus((TextFormat(Text(TEXT_SAVED)) % path).Str());
        return true;
    }
    // The old file (if any) is untouched; say so where the author looks.
    LogError("CGSEdit::Save cannot save %s", EditedName.c_str());
    SetStatus((TextFormat(Text(TEXT_SAVE_FAILED)) % EditedName).Str());
    return false;
}

void CGSEdit::RequestSave()
{
    std::vector<std::string> problems = Gloamrun::CheckLevel(World);
    if (problems.empty())
    {
        SaveNow();
        return;
    }
    // The problems are wrapped in a heading line and a closing question. Two problems make a
    // four-line question.
    problems.insert(problems.begin(), Text(TEXT_PROBLEMS));
    problems.push_back(Text(TEXT_SAVE_ANYWAY));
    Ask(ASK_SAVE_ANYWAY, problems);
}

void CGSEdit::RequestTestPlay()
{
    std::vector<std::string> problems = Gloamrun::CheckLevel(World);
    if (problems.empty())
    {
        StartTestPlay();
        return;
    }
    problems.insert(problems.begin(), Text(TEXT_PROBLEMS));
    problems.push_back(Text(TEXT_PLAY_ANYWAY));
    Ask(ASK_PLAY_ANYWAY, problems);
}

// Hands the current, possibly unsaved, level to "GSGame" as serialized bytes in "LevelData", with
// its name and a "TestPlay" flag. The state is pushed through the editor's queue.
void CGSEdit::StartTestPlay()
{
    ByteBuffer bytes;
    World.Write(bytes);
    tStateParams params;
    params["Level"] = EditedName;
    params["LevelData"] = std::string(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    params["TestPlay"] = "1";
    ::PushState("GSGame", params, &Queue());
}

void CGSEdit::RequestRevert()
{
    const std::string user = Level::UserLevelPath(EditedName);
    // Without a per-user copy there is nothing to revert; only the status says so.
    if (!FileThere(user))
    {
        SetStatus((TextFormat(Text(TEXT_NO_COPY)) % EditedName).Str());
        return;
    }
    Ask(ASK_REVERT,
        {(TextFormat(Text(TEXT_REMOVE_COPY)) % user).Str(),
         FileThere(Level::ProgramLevelPath(EditedName)) ? Text(TEXT_LOAD_SHIPPED) : Text(TEXT_NO_SHIPPED)});
}

void CGSEdit::Ask(tQuestion question, std::vector<std::string> lines)
{
    Question = question;
    QuestionLines = std::move(lines);
}

// Pending is set before asking, so both paths, the question and the direct run, act on it.
void CGSEdit::RequestLeave()
{
    Pending = PENDING_MENU;
    if (Dirty)
        Ask(ASK_UNSAVED, {(TextFormat(Text(TEXT_UNSAVED)) % EditedName).Str(), Text(TEXT_SAVE_FIRST)});
    else
        RunPending();
}

void CGSEdit::RequestLoad(const std::string& name)
{
    Pending = PENDING_LOAD;
    PendingName = name;
    if (Dirty)
        Ask(ASK_UNSAVED, {(TextFormat(Text(TEXT_UNSAVED)) % EditedName).Str(), Text(TEXT_SAVE_FIRST)});
    else
        RunPending();
}

void CGSEdit::RequestNew(const std::string& name, int32_t width, int32_t height)
{
    Pending = PENDING_NEW;
    PendingName = name;
    PendingWidth = width;
    PendingHeight = height;
    if (Dirty)
        Ask(ASK_UNSAVED, {(TextFormat(Text(TEXT_UNSAVED)) % EditedName).Str(), Text(TEXT_SAVE_FIRST)});
    else
        RunPending();
}

// Unlike the other requests this asks even when nothing is unsaved. OnWindowMessage calls it only
// when Dirty.
void CGSEdit::RequestQuit()
{
    // The question is the editor's: a test-play over it closes first.
    if (Manager != nullptr)
    {
        const auto& states = Manager->States();
        // Walks down from the top of the stack and posts one pop for each state above the editor.
        // With a test-play pushed over the editor, that is one pop.
        for (size_t above = states.size(); above > 0 && states[above - 1] != this; --above)
        {
            tGlobalEvent event;
            event.Param1 = reinterpret_cast<intptr_t>(states[above - 1]);
            Queue().PostEvent("App.PopState", event);
        }
    }
    Pending = PENDING_QUIT;
    Ask(ASK_UNSAVED, {(TextFormat(Text(TEXT_UNSAVED)) % EditedName).Str(), Text(TEXT_SAVE_FIRST)});
}

// Pending is copied and cleared before acting, so a finished or cancelled action is never run
// twice.
void CGSEdit::RunPending()
{
    const tPending pending = Pending;
    Pending = PENDING_NONE;
    switch (pending)
    {
    case PENDING_MENU:
        ChangeState("GSMenu");
        break;
    case PENDING_LOAD:
    {
        // Compared before LoadLevel, which overwrites EditedName.
        const bool again = PendingName == EditedName;
        LoadLevel(PendingName);
        SetStatus((TextFormat(Text(again ? TEXT_RELOADED : TEXT_OPENED)) % PendingName).Str());
        break;
    }
    case PENDING_NEW:
        NewLevel(PendingName, PendingWidth, PendingHeight);
        // The status uses World's size after NewLevel's clamping, so it shows the size actually
        // made.
        SetStatus((TextFormat(Text(TEXT_NEW_LEVEL)) % PendingName % World.Width % World.Height).Str());
        break;
    case PENDING_QUIT:
        Queue().PostEvent("App.ShutDown", 0, 0, 0, 0);
        break;
    default:
        break;
    }
}

// The question is cleared before acting, so the box closes whatever the answer.
void CGSEdit::Choose(int answer)
{
    const tQuestion question = Question;
    Question = ASK_NONE;
    QuestionLines.clear();
    switch (question)
    {
    case ASK_UNSAVED:
        if (answer == 0)
        {
            // A failed save keeps the edits and the author here.
            if (!SaveNow())
            {
                // Clearing Pending here means a failed save neither leaves, loads nor quits.
                Pending = PENDING_NONE;
                return;
            }
            RunPending();
        }
        else if (answer == 1)
        {
            // Discarding clears Dirty before running the pending action.
            Dirty = false;
            RunPending();
        }
        else
            Pending = PENDING_NONE;
        break;
    case ASK_SAVE_ANYWAY:
        if (answer == 0)
            SaveNow();
        break;
    case ASK_PLAY_ANYWAY:
        if (answer == 0)
            StartTestPlay();
        break;
    case ASK_REVERT:
        if (answer == 0)
        {
            const std::string user = Level::UserLevelPath(EditedName);
            // After the per-user copy is deleted, the level is loaded again by its name, with a
            // fresh undo history. A failed delete only reports the path.
            if (Platform::DeleteFile(user.c_str()))
            {
                LoadLevel(EditedName);
                SetStatus((TextFormat(Text(TEXT_REMOVED)) % user).Str());
            }
            else
                SetStatus((TextFormat(Text(TEXT_REMOVE_FAILED)) % user).Str());
        }
        break;
    default:
        break;
    }
}
