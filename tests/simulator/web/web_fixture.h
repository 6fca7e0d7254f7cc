#pragma once
// The interactive simulator's server on a free loopback port, against a booted handheld whose
// virtual time runs fast so the tests take little real time; a client to ask it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

#include "kit/factory_image.h"
#include "kit/kit_simulation.h"
#include "simulator/web/event_hub.h"
#include "simulator/web/sim_driver.h"
#include "simulator/web/snapshot_store.h"
#include "simulator/web/web_server.h"

namespace talvik::testing {

class WebFixture : public ::testing::Test {
protected:
    static constexpr double kTestPace = 50.0;

    explicit WebFixture(simulator::web::WebServerOptions options = {}) : server_(options) {}
    // With snapshots kept in `snapshots` (not owned), as the simulator keeps them in its state
    // folder.
    explicit WebFixture(const simulator::web::SnapshotStore* snapshots) : snapshots_(snapshots) {}

    // The simulation is made, run and ended on the runner thread, its own host thread: its
    // threads run there only. The test talks to it over HTTP, as the page does, and reads it
    // through onSimulation.
    void SetUp() override {
        std::promise<bool> booted;
        std::future<bool> bootedResult = booted.get_future();
        runner_ = std::thread([this, &booted] {
            simulation_ = std::make_unique<kit::KitSimulation>();
            const bool started = kit::bootHandheld(simulation_->handheld()).ok();
            // Codewick brings the engine up before the server opens, unpaced.
            simulation_->runUntilIdle(sim::kernel::millis(60'000));
            driver_ = std::make_unique<simulator::web::SimDriver>(
                *simulation_, events_,
                simulator::web::DriverOptions{.pace = kTestPace, .snapshots = snapshots_});
            // A snapshot loaded takes the simulation's place and boots, as in the simulator.
            driver_->allowReplacement([this](std::unique_ptr<kit::KitSimulation> fresh)
                                          -> sim::machines::Simulation& {
                simulation_ = std::move(fresh);
                kit::bootHandheld(simulation_->handheld()).ignore();
                return *simulation_;
            });
            booted.set_value(started);
            if (started) {
                driver_->run();
            }
            stopped_.set_value();
            // The server's threads call the driver until the server has stopped.
            released_.get_future().wait();
            driver_.reset();
            simulation_.reset();
        });
        ASSERT_TRUE(bootedResult.get());
        const auto bound = server_.bind(0);
        ASSERT_TRUE(bound) << bound.error();
        const auto started = server_.start(*driver_, events_);
        ASSERT_TRUE(started) << started.error();
        client_ = std::make_unique<httplib::Client>("127.0.0.1", server_.port());
        client_->set_read_timeout(5, 0);
    }

    void TearDown() override {
        if (driver_ != nullptr) {
            driver_->requestStop();
            stopped_.get_future().wait();
        }
        events_.close();
        server_.stop();
        released_.set_value();
        if (runner_.joinable()) {
            runner_.join();
        }
    }

    // Reads from the simulation on its own thread.
    template <class Read>
    auto onSimulation(Read read) {
        decltype(read()) value{};
        driver_->call([&] { value = read(); });
        return value;
    }

    httplib::Result post(const std::string& path, const std::string& body) {
        return client_->Post(path.c_str(), body, "application/json");
    }

    const simulator::web::SnapshotStore* snapshots_ = nullptr;
    simulator::web::EventHub events_;
    // The running one: read it on the runner thread only (onSimulation), as a snapshot loaded
    // replaces it there.
    std::unique_ptr<kit::KitSimulation> simulation_;
    std::unique_ptr<simulator::web::SimDriver> driver_;
    simulator::web::WebServer server_;
    std::promise<void> stopped_;
    std::promise<void> released_;
    std::thread runner_;
    std::unique_ptr<httplib::Client> client_;
};

}  // namespace talvik::testing
