/*
 * Merges mouse and touch events into one pointer stream. Push filters each event by who owns the
 * pointer, converts its position and queues it; Poll hands over the queue in arrival order.
 * Ownership changes in Push, not in Poll, so it follows the events as they arrive.
 */
#include "engine/input/WindowInputSource.h"

namespace engine {

void WindowInputSource::Push(const WindowPointerEvent& event, int windowHeight) {
    if (!_Accept(event)) return;
    PointerEventType type = PointerEventType::Move;
    if (event.kind == WindowPointerEvent::Kind::Down) type = PointerEventType::Press;
    if (event.kind == WindowPointerEvent::Kind::Up) type = PointerEventType::Release;
    // With a window 720 high, a window y of 20 becomes a screen y of 700.
    _queue.push_back({type, ScreenFromWindow(event.position.x, event.position.y, windowHeight)});
}

void WindowInputSource::Poll(const Time&, std::vector<PointerEvent>& out) {
    out.insert(out.end(), _queue.begin(), _queue.end());
    _queue.clear();
}

bool WindowInputSource::_Accept(const WindowPointerEvent& e) {
    if (e.synthetic) return false;
    return e.device == WindowPointerEvent::Device::Mouse ? _AcceptMouse(e) : _AcceptFinger(e);
}

bool WindowInputSource::_AcceptMouse(const WindowPointerEvent& e) {
    // The mouse hovers freely, but never moves a pointer that a finger holds.
    if (e.kind == WindowPointerEvent::Kind::Motion) return _owner != Owner::Finger;
    if (e.button != 0) return false;
    // A press needs a free pointer and a release needs one the mouse holds, so a click made while
    // a finger is down loses both its halves.
    Owner expected = e.kind == WindowPointerEvent::Kind::Down ? Owner::None : Owner::Mouse;
    if (_owner != expected) return false;
    _owner = e.kind == WindowPointerEvent::Kind::Down ? Owner::Mouse : Owner::None;
    return true;
}

bool WindowInputSource::_AcceptFinger(const WindowPointerEvent& e) {
    if (e.kind == WindowPointerEvent::Kind::Down) {
        if (_owner != Owner::None) return false;
        _owner = Owner::Finger;
        _finger = e.finger;
        return true;
    }
    // If finger 7 is down and 9 lands, 9's press, motion and release are all dropped. Once 7
    // lifts, 9 needs a new press to become the pointer.
    if (_owner != Owner::Finger || e.finger != _finger) return false;
    if (e.kind == WindowPointerEvent::Kind::Up) _owner = Owner::None;
    return true;
}

}  // namespace engine
