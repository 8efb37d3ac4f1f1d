// The eight standard image file formats, registered with the manager under their names.
#include "graphics/FormatBMP.h"
#include "graphics/FormatDDS.h"
#include "graphics/FormatGIF.h"
#include "graphics/FormatICO.h"
#include "graphics/FormatJPEG.h"
#include "graphics/FormatPCX.h"
#include "graphics/FormatPNG.h"
#include "graphics/FormatTGA.h"
#include "graphics/ImageFormatManager.h"

namespace Brellik::Graphic
{
// Called by the manager's constructor. The statics are built on the first call only, so a second
// manager receives the same objects.
void RegisterStandardFormats(ImageFormatManager& manager)
{
    static CFormatBMP bmp;
    static CFormatDDS dds;
    static CFormatGIF gif;
    static CFormatIcon icon;
    static CFormatJPG jpeg;
    static CFormatPCX pcx;
    static CFormatPNG png;
    static CFormatTGA tga;
    // The array order does not decide search order, which follows the map's names; a later format
    // reporting an earlier name replaces it.
    IAbstractFormat* formats[] = {&bmp, &dds, &gif, &icon, &jpeg, &pcx, &png, &tga};
    for (IAbstractFormat* format : formats)
        manager.AddFormat(format->GetName(), format);
}
} // namespace Brellik::Graphic
