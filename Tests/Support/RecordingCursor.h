#pragma once
// A cursor sink that writes down every shape it is asked to show, for the views that set resize cursors.

#include "RumoUI/Panel/CursorSink.h"

#include <vector>

namespace rumo::test {

class RecordingCursor : public ui::CursorSink {
public:
    explicit RecordingCursor(std::vector<Qt::CursorShape>& shown)
        : shown_(shown) {}
    void show(Qt::CursorShape shape) override { shown_.push_back(shape); }

private:
    std::vector<Qt::CursorShape>& shown_;
};

} // namespace rumo::test
