#pragma once
// UI images name their pictures by resource path ("My/Textrues/arrow" → <assets>/My/Textrues/arrow.png); this
// lets them load a picture the first time it is shown. A picture that cannot be loaded is said once in the log
// (naming the file and why) and not tried again; the image then shows its plain colour.
namespace sl {
void installUiPictureLoader();
}
