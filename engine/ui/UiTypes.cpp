/*
 * Describes the UI's enumerations, records and components to the type registry, binding each text
 * name to a C++ member, in places with a note on its unit or range. Enumerations are registered
 * first, then records, then components. The names are plain strings, separate from the C++
 * identifiers: renaming a member in code doesn't change the name it is registered under, and
 * changing a string does.
 */
#include "engine/ui/UiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/ui/BoundCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonScaleAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/AnchoredRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSpinner.h"

namespace sl {

void registerUiTypes(TypeRegistry& r) {
    // Canvas stands for the whole set: once it is registered, a repeated call does nothing. If
    // Canvas were no longer registered below, this check would stop guarding against a second run.
    if (r.find("Canvas"))
        return;

    // The numbers are cast from the C++ enumerators, so reordering the enum can't pair a name with
    // the wrong value.
    r.enumeration<CanvasScaleMode>(
        "CanvasScaleMode", {{"ConstantPixelSize", static_cast<int>(CanvasScaleMode::ConstantPixelSize)},
                            {"ScaleWithScreenSize", static_cast<int>(CanvasScaleMode::ScaleWithScreenSize)}});
    r.enumeration<FillMethod>("FillMethod", {{"None", static_cast<int>(FillMethod::None)},
                                             {"Horizontal", static_cast<int>(FillMethod::Horizontal)},
                                             {"Vertical", static_cast<int>(FillMethod::Vertical)},
                                             {"Radial", static_cast<int>(FillMethod::Radial)}});
    // These numbers are written out, so they must stay in step with the C++ enum. They run row by
    // row: value / 3 is the row from upper to lower and value % 3 the column from left to right,
    // so 5 is row 1, column 2, MiddleRight.
    r.enumeration<TextAnchor>("TextAnchor", {{"UpperLeft", 0},
                                             {"UpperCenter", 1},
                                             {"UpperRight", 2},
                                             {"MiddleLeft", 3},
                                             {"MiddleCenter", 4},
                                             {"MiddleRight", 5},
                                             {"LowerLeft", 6},
                                             {"LowerCenter", 7},
                                             {"LowerRight", 8}});
    r.enumeration<PointerEventKind>("PointerEventKind",
                                    {{"PointerDown", static_cast<int>(PointerEventKind::PointerDown)},
                                     {"Drag", static_cast<int>(PointerEventKind::Drag)},
                                     {"PointerUp", static_cast<int>(PointerEventKind::PointerUp)},
                                     {"Click", static_cast<int>(PointerEventKind::Click)}});

    // A call holds names rather than pointers: component and method are strings as registered, for
    // example "Button" and "click" from below.
    r.record<BoundCall>("BoundCall")
        .field("target", &BoundCall::target)
        .field("component", &BoundCall::component, "registered component type name")
        .field("method", &BoundCall::method, "registered method name")
        .field("argument", &BoundCall::argument, "none, a number, a string or {\"object\": path}");
    r.record<EventTriggerEntry>("EventTriggerEntry")
        .field("kind", &EventTriggerEntry::kind)
        .field("calls", &EventTriggerEntry::calls);

    // The match range agrees with canvasScaleForScreen, where 0 takes the width's ratio, 1 the
    // height's, and values outside are clamped.
    r.component<Canvas>("Canvas")
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution, "pixels")
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, "0 (width) ... 1 (height)")
        .field("scaleFactor", &Canvas::scaleFactor, "pixels per rect unit")
        .field("sortOrder", &Canvas::sortOrder);
    // The terms are those of layoutRect: anchors are fractions of the parent's size, the pivot a
    // fraction of the rectangle's own. sizeOffset is added to the span between the anchors, so a
    // negative value insets a stretched rectangle.
    r.component<AnchoredRect>("AnchoredRect")
        .field("anchorMin", &AnchoredRect::anchorMin, "0 ... 1")
        .field("anchorMax", &AnchoredRect::anchorMax, "0 ... 1")
        .field("pivot", &AnchoredRect::pivot, "0 ... 1")
        .field("sizeOffset", &AnchoredRect::sizeOffset, "rect units")
        .field("anchoredPosition", &AnchoredRect::anchoredPosition, "rect units")
        .field("animationScale", &AnchoredRect::animationScale, "factor");
    // With raycastTarget off, UiFrame marks the graphic as not hittable and a pointer reaches
    // whatever lies behind it.
    r.component<Image>("Image")
        .field("color", &Image::color, "RGBA 0 ... 1")
        .field("raycastTarget", &Image::raycastTarget)
        .field("picture", &Image::picture, "texture name")
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount, "0 ... 1")
        .field("fillOrigin", &Image::fillOrigin, "0 ... 3")
        .field("fillClockwise", &Image::fillClockwise)
        .field("sliceBorder", &Image::sliceBorder, "picture pixels: left, bottom, right, top")
        .field("slicePixelsPerUnit", &Image::slicePixelsPerUnit, "picture pixels per rect unit");
    // color and raycastTarget are listed again as for Image, since each registration spells out
    // its own fields.
    r.component<Text>("Text")
        .field("color", &Text::color, "RGBA 0 ... 1")
        .field("raycastTarget", &Text::raycastTarget)
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize, "rect units")
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing, "factor")
        .field("shadowColor", &Text::shadowColor, "RGBA 0 ... 1")
        .field("shadowOffset", &Text::shadowOffset, "rect units");
    // click is the one method registered here, which gives it a name that a BoundCall can hold.
    r.component<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor, "RGBA 0 ... 1")
        .field("pressedColor", &Button::pressedColor, "RGBA 0 ... 1")
        .field("disabledColor", &Button::disabledColor, "RGBA 0 ... 1")
        .field("targetGraphic", &Button::targetGraphic)
        .field("pressedScale", &Button::pressedScale, "factor")
        .field("onClick", &Button::onClick)
        .method("click", &Button::click);
    r.component<EventTrigger>("EventTrigger").field("entries", &EventTrigger::entries);
    // It has no fields to set, but the name is still registered; the component drives
    // UiEventSystem from its step and frame hooks.
    r.component<EventSystem>("EventSystem");
    r.component<ButtonScaleAnimation>("ButtonScaleAnimation")
        .field("period", &ButtonScaleAnimation::period, "s")
        .field("amplitude", &ButtonScaleAnimation::amplitude, "factor")
        .field("playing", &ButtonScaleAnimation::playing);
    // The sign sets the direction: a positive speed raises the z angle.
    r.component<UiSpinner>("UiSpinner").field("degreesPerSecond", &UiSpinner::degreesPerSecond, "degrees/s");
}

} // namespace sl
