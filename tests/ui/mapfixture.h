/*
 * Builds the state the map's tests begin with. The INI text goes two ways: the document keeps its
 * bytes, and the parser fills the model and tree. The window is then given the document and model,
 * arranged and shown, so a test can act as soon as the constructor returns.
 */
#pragma once

// A read server INI with its document, and the map window showing both: what the map's tests
// start from.

#include "core/edit/serverdocument.h"
#include "core/ini/configtree.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"
#include "ui/map/mapwindow.h"

#include <QPointF>
#include <memory>
#include <string>

namespace brindle::testing {

// Two teams' spawns, a vehicle and a box inside the map.
inline const std::string kMapIni = "[general]\r\n"
                                   "Teams = 2\r\n"
                                   "WorldBounds = 1000 -1000 500 -500\r\n"
                                   "[classes]\r\n"
                                   "class = 0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0\r\n"
                                   "class = 1 96 95.4 -1480.2 10.4 0 21 60 26 30 0 0\r\n"
                                   "[vehicles]\r\n"
                                   "vehicle = 130 -1200.0 900.0 10.0 90 1 1\r\n";

// The window is declared last and so destroyed first, while the document and model it was given
// still exist.
struct MapShown {
    ServerModel model;
    ConfigTree tree;
    ServerDocument document;
    std::unique_ptr<MapWindow> window = std::make_unique<MapWindow>();

    explicit MapShown(const std::string& path = "server.ini", std::string bytes = kMapIni,
                      const FileStamp& stamp = {}) {
        AddFixedNodes(tree);
        document.open(path, bytes, stamp);
        RecordingHost host;
        ParseINIText(path, bytes, model, tree, host);
        window->setDocument(document);
        window->setModel(model);
        // These bounds repeat kMapIni's WorldBounds; other bytes passed in don't change them.
        window->ArrangeTests("1000 -1000 500 -500");
        window->show();
    }
    MapWindow& w() { return *window; }
    // Goes through the current view, so ask again after a zoom or pan.
    QPointF at(float x, float y) const {
        return {window->view().columnAt(x), window->view().rowAt(y)};
    }
};

} // namespace brindle::testing
