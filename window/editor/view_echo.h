#pragma once

#include <utility>

namespace kestrix {

// The two moments at which a view that shows a document and forwards its
// controls' changes to it must not react to itself: while it fills its
// controls from the document (the controls' change signals are not the
// user's edits), and while one of its controls' changes goes into the
// document (the document's report of it back is not shown again, so that the
// control keeps what was typed).
class ViewEcho {
public:
    // Runs show with the view showing the document.
    template <typename Show> void showing(Show&& show) {
        const Raised raised(showing_);
        std::forward<Show>(show)();
    }

    // Runs edit, a control's change going into the document, unless the
    // change came from showing.
    template <typename Edit> void forwarding(Edit&& edit) {
        if (showing_)
            return;
        const Raised raised(forwarding_);
        std::forward<Edit>(edit)();
    }

    // True while the document's report of a change is the view's own doing.
    bool isEcho() const { return showing_ || forwarding_; }

private:
    // A flag set for one scope and put back as it was at its end, also when
    // the scope ends by an exception (a handler that finds no number).
    class Raised {
    public:
        explicit Raised(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
        ~Raised() { flag_ = was_; }
        Raised(const Raised&) = delete;
        Raised& operator=(const Raised&) = delete;

    private:
        bool& flag_;
        bool was_;
    };

    bool showing_ = false;
    bool forwarding_ = false;
};

} // namespace kestrix
