// The markers of the world map: which lines get one, where, in which order (the later on
// top), which the mouse takes, and how the layers hide them. A marker at the wrong place or
// the wrong one taken by a click moves the wrong spawn.

#include "core/map/mapmarkers.h"

#include "core/ini/configtree.h"
#include "core/ini/inidocument.h"
#include "core/ini/inireader.h"
#include "core/ini/recordinghost.h"
#include "core/ini/servermodel.h"
#include "core/ini/treebuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brindle {
namespace {

const std::string kIni = "[general]\r\n"
                         "Teams = 2\r\n"
                         "[classes]\r\n"
                         "class = 0 23 -378.5 -537.2 17.2 0 17 150 25 50 0 0\r\n"
                         "class = 0 24 here -540.0 17.2 0 18 100 0 0 0 0\r\n"
                         "class = 1 96 95.4 -1480.2 10.4 0 21 60 26 30 0 0\r\n"
                         "class = 1 97 -378.5 -537.2 10.4 0 22 80 0 0 0 0\r\n"
                         "[vehicles]\r\n"
                         "vehicle = 130 -100.0 20.0 10.0 0 1 1\r\n"
                         "vehicle = 145 -110.0\r\n"
                         "vehicle = 236 -378.5 -537.2 10.0 180 3 3\r\n";

struct Read {
    ServerModel model;
    ConfigTree tree;
    IniDocument ini{kIni};
    Read() {
        AddFixedNodes(tree);
        RecordingHost host;
        ParseINIText("server.ini", kIni, model, tree, host);
    }
};

TEST(CollectMarkers, SpawnsBySlotThenVehiclesInFileOrder) {
    Read read;
    const std::vector<MapMarker> markers = CollectMarkers(read.model, &read.ini);
    // The class whose x is not a number and the vehicle without y have no place.
    ASSERT_EQ(markers.size(), 5u);
    const struct {
        MapMarker::Kind kind;
        std::size_t line;
        float x, y, angle;
        std::int32_t model;
        const char* name;
        const char* detail;
    } expected[] = {
        {MapMarker::Kind::Spawn, 0, -378.5f, -537.2f, 0, 23, "Class #0, Team 0", "model 23"},
        {MapMarker::Kind::Spawn, 2, 95.4f, -1480.2f, 0, 96, "Class #0, Team 01", "model 96"},
        {MapMarker::Kind::Spawn, 3, -378.5f, -537.2f, 0, 97, "Class #01, Team 01", "model 97"},
        {MapMarker::Kind::Vehicle, 0, -100, 20, 0, 130, "Vehicle 1", "landstal"},
        {MapMarker::Kind::Vehicle, 2, -378.5f, -537.2f, 180, 236, "Vehicle 3", "vicechee"},
    };
    for (std::size_t i = 0; i < markers.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const MapMarker& m = markers[i];
        EXPECT_EQ(m.kind, expected[i].kind);
        EXPECT_EQ(m.line, expected[i].line);
        EXPECT_EQ(m.x, expected[i].x);
        EXPECT_EQ(m.y, expected[i].y);
        EXPECT_EQ(m.angle, expected[i].angle);
        EXPECT_EQ(m.model, expected[i].model);
        EXPECT_EQ(MarkerName(m), expected[i].name);
        EXPECT_EQ(MarkerDetail(m), expected[i].detail);
        // A click selects this node: it must be the tree's.
        EXPECT_GT(read.tree.positionOf(m.key), 0) << m.key;
    }
}

TEST(CollectMarkers, FollowTheFileAsEditedNotTheSlotsAsRead) {
    Read read;
    ASSERT_TRUE(read.ini.setClassLine(2, "1 96 1000 1200 10.4 0 21 60 26 30 0 0"));
    const std::vector<MapMarker> markers = CollectMarkers(read.model, &read.ini);
    ASSERT_GE(markers.size(), 2u);
    EXPECT_EQ(markers[1].x, 1000);
    EXPECT_EQ(markers[1].y, 1200);
}

TEST(MarkerAt, TheTopmostShownMarkerWins) {
    Read read;
    const std::vector<MapMarker> markers = CollectMarkers(read.model, &read.ini);
    const MapView view(560);
    const double x = view.columnAt(-378.5), y = view.rowAt(-537.2);
    MarkerLayers layers;
    // Three markers lie on this spot: the vehicle is drawn last.
    EXPECT_EQ(MarkerAt(markers, view, layers, x, y), 4u);
    layers.vehicles = false;
    EXPECT_EQ(MarkerAt(markers, view, layers, x + 3, y - 2), 2u) << "then team 1's class";
    layers.teams[1] = false;
    EXPECT_EQ(MarkerAt(markers, view, layers, x, y), 0u) << "then team 0's";
    layers.spawns = false;
    EXPECT_EQ(MarkerAt(markers, view, layers, x, y), std::nullopt);

    // Out of reach, and in reach again when zoomed in so the same world spot is far away.
    EXPECT_EQ(MarkerAt(markers, view, MarkerLayers{}, x + SpawnMarkerReach + VehicleMarkerReach, y),
              std::nullopt);
    MapView zoomed(560);
    zoomed.zoomAround(8, x, y);
    EXPECT_EQ(MarkerAt(markers, zoomed, MarkerLayers{}, x, y), 4u);
    EXPECT_EQ(MarkerAt(markers, zoomed, MarkerLayers{}, x + 10, y), std::nullopt);
}

TEST(PointerToward, PointsFromTheNearestEdgePoint) {
    EXPECT_EQ(PointerToward(100, 100, 560, 560), std::nullopt);
    const auto east = PointerToward(900, 200, 560, 560);
    ASSERT_TRUE(east);
    EXPECT_EQ(east->edgeX, 560);
    EXPECT_EQ(east->edgeY, 200);
    EXPECT_EQ(east->towardX, 1);
    const auto corner = PointerToward(-30, -40, 560, 560);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->edgeX, 0);
    EXPECT_EQ(corner->edgeY, 0);
    EXPECT_DOUBLE_EQ(corner->towardX, -0.6);
    EXPECT_DOUBLE_EQ(corner->towardY, -0.8);
    const auto far = PointerToward(1e300, 5, 560, 560);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->towardX, 1);
}

} // namespace
} // namespace brindle
