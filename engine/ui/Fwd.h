#pragma once
// Forward declarations of the canvas module.

namespace Engine::UI {
class RectTransform;
class Canvas;
class Graphic;
class Image;
class RawImage;
class Text;
class Font;
class CanvasGroup;
class Mask;
class RectMask2D;
class EventSystem;
class ScrollRect;
class UISystem;
struct PointerEventData;
struct CanvasDrawList;
}  // namespace Engine::UI
