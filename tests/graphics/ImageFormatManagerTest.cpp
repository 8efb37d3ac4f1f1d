/*
 * Exercises ImageFormatManager: the shared instance's registry and its name order, recognition and
 * loading of real files, and, with separate managers holding FakeFormat objects, the order in
 * which formats are asked to recognise, load and save. FakeFormat answers from its public fields
 * and counts each call, so a test sets the answers before registering and reads the counters
 * afterwards. The last tests cover registration as the ImageLoader service and the defaults
 * AbstractImageFileFormat gives a subclass.
 */
#include "common/LogCapture.h"
#include "core/Environment.h"
#include "graphics/ContextDescriptor.h"
#include "graphics/ImageFormatManager.h"
#include "graphics/ImageTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Brellik::Graphic;

namespace
{
// A format whose answers are set by the test; it records what was asked.
class FakeFormat : public AbstractImageFileFormat
{
public:
    explicit FakeFormat(std::string name) : name(std::move(name)) {}

    // Counted so a test can show that a format after the winning one was never consulted.
    bool IsFileOfType(const std::string&) override
    {
        ++recognitions;
        return accepts;
    }
    bool CanSave(const ImageData*) override { return canSave; }
    std::string GetName() override { return name; }
    std::string GetFileMask() override { return "*.fake"; }
    // frames 0 makes the load fail with null; otherwise frame i is (i + 1) x 1, so the frame that
    // comes back can be told by its width, each with an empty mask and i * 10 as the third
    // argument.
    std::unique_ptr<ImageSet> LoadSet(const std::string&) override
    {
        ++loads;
        if (frames == 0)
            return nullptr;
        auto set = std::make_unique<ImageSet>();
        for (int i = 0; i < frames; ++i)
        {
            auto image = std::make_unique<ImageData>();
            image->CreateData(i + 1, 1, R8G8B8, 0);
            set->AddFrame(std::move(image), std::make_unique<ImageData>(), i * 10);
        }
        return set;
    }
    // Keeps the third argument so the value the manager passes can be checked.
    bool Save(const std::string&, const ImageData*, int reserved) override
    {
        ++saves;
        lastReserved = reserved;
        return saveSucceeds;
    }

    std::string name;
    bool accepts = false;
    bool canSave = false;
    bool saveSucceeds = false;
    int frames = 0;
    int recognitions = 0;
    int loads = 0;
    int saves = 0;
    int lastReserved = -1;
};

} // namespace

TEST(ImageFormatManagerTest, RegistersItsFormatsInByteOrder)
{
    ImageFormatManager& manager = ImageFormatManager::Instance();
    ASSERT_NE(manager.GetFormat("BTN Image"), nullptr);
    ASSERT_NE(manager.GetFormat("IGF Image"), nullptr);
    EXPECT_EQ(manager.GetFormat("BTN Image")->GetName(), "BTN Image");
    EXPECT_EQ(manager.GetFormat("btn image"), nullptr); // names are case-sensitive
    std::vector<std::string> names;
    // Formats yields name and format pairs, each name matching the format's own GetName.
    for (auto& [name, format] : manager.Formats())
    {
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->GetName(), name);
        names.push_back(name);
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Iteration follows std::string order, which compares bytes, so upper-case letters sort before
    // lower-case ones: 'G' before 'c' puts IGF Image ahead of Icon Image.
    if (manager.GetFormat("Icon Image"))
    {
        EXPECT_LT(std::find(names.begin(), names.end(), "IGF Image"),
                  std::find(names.begin(), names.end(), "Icon Image"));
    }
}

using ImageFormatManagerFiles = ImageFileTest;

TEST_F(ImageFormatManagerFiles, RecognisesOwnFormatsByNameAndContent)
{
    ImageFormatManager& manager = ImageFormatManager::Instance();
    // WriteFile from the ImageFileTest fixture writes the bytes and returns the path; recognition
    // copes with the upper-case extension.
    const std::string btn = WriteFile("knob.BTN", {1, 0, 1, 0, 15});
    const std::string igf = WriteFile("pic.igf", {1, 8, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 42});
    const std::string unknown = WriteFile("noise.zzz", {0x55, 0x55, 0x55, 0x55});

    EXPECT_EQ(manager.GetFormatName(btn), "BTN Image");
    EXPECT_EQ(manager.GetFormatName(igf), "IGF Image");
    // Unrecognised content and a file that does not exist both report Unknown.
    EXPECT_EQ(manager.GetFormatName(unknown), "Unknown");
    EXPECT_EQ(manager.GetFormatName(PathOf("missing.zzz")), "Unknown");

    IAbstractFormat* used = nullptr;
    // The out pointer reports which registered format did the load.
    std::unique_ptr<ImageData> image = manager.LoadImage(igf, &used);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(used, manager.GetFormat("IGF Image"));
    EXPECT_EQ(image->data[0], 42);
    EXPECT_EQ(manager.LoadImage(unknown), nullptr);
    std::unique_ptr<ImageSet> set = manager.LoadSet(btn, &used);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(used, manager.GetFormat("BTN Image"));
}

TEST(ImageFormatManagerTest, LoadGoesOnPastAFormatThatFails)
{
    ImageFormatManager manager(false);
    FakeFormat refuses("A refuses"), fails("B accepts but fails"), loads("C loads"), later("D later");
    // A is never recognised, B is recognised but returns no set, and C and D would both load.
    fails.accepts = loads.accepts = later.accepts = true;
    loads.frames = later.frames = 1;
    for (FakeFormat* f : {&refuses, &fails, &loads, &later})
        manager.AddFormat(f->name, f);

    IAbstractFormat* used = nullptr;
    std::unique_ptr<ImageData> image = manager.LoadImage("anything", &used);
    // A recognised format whose load fails does not end the search; C wins, so D is never even
    // asked.
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(used, &loads);
    EXPECT_EQ(fails.loads, 1);
    EXPECT_EQ(refuses.loads, 0);
    EXPECT_EQ(later.recognitions, 0);

    // The out pointer may be null.
    std::unique_ptr<ImageSet> set = manager.LoadSet("anything", nullptr);
    ASSERT_NE(set, nullptr);
    // GetFormatName stops at the first format that recognises the file, so it names B even though
    // B cannot load it.
    EXPECT_EQ(manager.GetFormatName("anything"), "B accepts but fails");

    // A replaced name points at the new format.
    manager.AddFormat("C loads", &later);
    EXPECT_EQ(manager.GetFormat("C loads"), &later);
}

TEST(ImageFormatManagerTest, LoadImageKeepsOnlyTheFirstFrame)
{
    ImageFormatManager manager(false);
    FakeFormat animation("An animation");
    animation.accepts = true;
    animation.frames = 3;
    manager.AddFormat(animation.name, &animation);
    // The other frames and every mask are freed with the set (the leak checker
    // of the sanitizer build sees it otherwise).
    std::unique_ptr<ImageData> image = manager.LoadImage("anim.gif");
    ASSERT_NE(image, nullptr);
    // Frame widths are i + 1, so width 1 shows the first frame was kept.
    EXPECT_EQ(image->width, 1);
}

TEST(ImageFormatManagerTest, SaveTakesTheFirstFormatThatWrites)
{
    ImageFormatManager manager(false);
    FakeFormat cannot("A cannot"), fails("B fails"), writes("C writes"), later("D later");
    fails.canSave = writes.canSave = later.canSave = true;
    writes.saveSucceeds = later.saveSucceeds = true;
    for (FakeFormat* f : {&cannot, &fails, &writes, &later})
        manager.AddFormat(f->name, f);

    ContextDescriptor image;
    ASSERT_TRUE(image.CreateData(2, 2, R8G8B8, 0));
    // A is skipped because CanSave is false, B is tried and fails, C succeeds and ends the search,
    // so D is never called; the manager passes 0 as the reserved argument.
    EXPECT_TRUE(manager.Save("out.tga", &image));
    EXPECT_EQ(cannot.saves, 0);
    EXPECT_EQ(fails.saves, 1);
    EXPECT_EQ(writes.saves, 1);
    EXPECT_EQ(writes.lastReserved, 0);
    EXPECT_EQ(later.saves, 0);

    // A null image is refused, and when every writer fails Save fails too.
    EXPECT_FALSE(manager.Save("out.tga", nullptr));
    writes.saveSucceeds = later.saveSucceeds = false;
    EXPECT_FALSE(manager.Save("out.tga", &image));
}

TEST_F(ImageFormatManagerFiles, SaveIgnoresTheExtension)
{
    ImageFormatManager& manager = ImageFormatManager::Instance();
    // Formats the registry cannot write leave no file.
    ContextDescriptor nibbles;
    ASSERT_TRUE(nibbles.CreateData(2, 2, A4R4G4B4, 0));
    const std::string none = PathOf("none.igf");
    // No registered format writes A4R4G4B4, so Save fails without creating the file.
    EXPECT_FALSE(manager.Save(none, &nibbles));
    EXPECT_FALSE(std::filesystem::exists(none));

    // A Palette8 image goes to the first format in name order that writes it,
    // whatever the path says.
    ContextDescriptor indices;
    ASSERT_TRUE(indices.CreateData(2, 2, Palette8, 0));
    const std::string path = PathOf("shot.tga");
    ASSERT_TRUE(manager.Save(path, &indices));
    const std::vector<uint8_t> bytes = ReadFile(path);
    ASSERT_GE(bytes.size(), 2u);
    // BMP may or may not be registered, so the expected bytes depend on it.
    if (manager.GetFormat("BMP Image"))
    {
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        // Recognised by its first bytes before TGA looks at the name.
        EXPECT_EQ(manager.GetFormatName(path), "BMP Image");
        IAbstractFormat* used = nullptr;
        std::unique_ptr<ImageData> back = manager.LoadImage(path, &used);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(used, manager.GetFormat("BMP Image"));
        EXPECT_EQ(back->width, 2);
    }
    else
        EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0, 2, 0, 0, 0, 0, 0})); // BTN

    // A 24-bit image with no earlier writer goes to IGF.
    if (!manager.GetFormat("BMP Image") && !manager.GetFormat("DDS Image"))
    {
        ContextDescriptor rgb;
        ASSERT_TRUE(rgb.CreateData(1, 1, R8G8B8, 0));
        const std::string rgbPath = PathOf("rgb.png");
        ASSERT_TRUE(manager.Save(rgbPath, &rgb));
        // The .png name plays no part in choosing the writer.
        EXPECT_EQ(ReadFile(rgbPath)[0], 1);
    }
}

TEST(ImageFormatManagerTest, IsAServiceNamedImageLoader)
{
    Brellik::Service::Environment environment;
    ImageFormatManager manager;
    // SetService gives the manager its environment and RemoveService takes it away again;
    // GetService returns a base pointer, hence the dynamic_cast.
    environment.SetService("ImageLoader", &manager);
    auto* found = dynamic_cast<IImageFormatManager*>(environment.GetService("ImageLoader"));
    EXPECT_EQ(found, &manager);
    EXPECT_EQ(manager.GetEnvironment(), &environment);
    environment.RemoveService("ImageLoader");
    EXPECT_EQ(manager.GetEnvironment(), nullptr);
}

TEST(ImageFormatManagerTest, BaseFormatDefaultsAndParameters)
{
    // Overrides only what the base requires, so GetName, CanSaveSet, SaveSet, LoadImage and the
    // parameter calls all come from AbstractImageFileFormat.
    struct Bare : AbstractImageFileFormat
    {
        bool IsFileOfType(const std::string&) override { return false; }
        bool CanSave(const ImageData*) override { return false; }
        std::string GetFileMask() override { return ""; }
        std::unique_ptr<ImageSet> LoadSet(const std::string&) override { return std::make_unique<ImageSet>(); }
        bool Save(const std::string&, const ImageData*, int) override { return false; }
    } bare;
    EXPECT_EQ(bare.GetName(), "Abstract Image File Format Base");
    EXPECT_FALSE(bare.CanSaveSet(nullptr));
    EXPECT_FALSE(bare.SaveSet("x", nullptr));
    EXPECT_EQ(bare.LoadImage("x"), nullptr); // an empty set gives no image
    EXPECT_EQ(bare.GetParam("Quality"), "");
    bare.SetParam("Quality", "90");
    // A second SetParam on the same key replaces the value; keys are case-sensitive, and a missing
    // key gives an empty string.
    bare.SetParam("Quality", "75");
    EXPECT_EQ(bare.GetParam("Quality"), "75");
    EXPECT_EQ(bare.GetParam("quality"), "");
}
