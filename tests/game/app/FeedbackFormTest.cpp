// The feedback form against a web server on the loopback interface: the four
// fields and the configured headers it posts, onSent only after a success,
// and the context, configuration and lifetime rules.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/app/FeedbackForm.h"
#include "game/app/LevelAnalytics.h"
#include "game/app/analytics/AnalyticsService.h"
#include "game/app/screens/AutoHideCursor.h"
#include "game/framework/GameController.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

namespace app_test {
namespace {

using namespace engine;
using game::FeedbackForm;

// Every test that expects a post calls Configure before it makes a form. The form, the upload
// client and the listener then work through frames that the test runs itself, so nothing is
// delivered between two statements unless Frames is called.
class FeedbackFormTest : public testing_support::WorldTest {
protected:
    // The address is spliced between two raw strings because it comes from the running server
    // object, so the server has to be built before this call.
    void Configure(const testing_support::LoopbackHttpServer& server) {
        data.Write(FeedbackForm::kConfigFile,
                   R"({"endpoint": ")" + server.Address() + R"(", "headers": {"X-Form-Key": "s3cret-key"}})");
    }

    FeedbackForm* Form(const std::string& message) {
        GameObject* go = GameObject::Create("Feedback");
        auto* text = go->AddComponent<Text>();
        text->text = message;
        auto* form = go->AddComponent<FeedbackForm>();
        form->messageText = Ref(text);
        // The listener is attached before the first frame because a form can raise onSent in that
        // frame, for a completion left over from an earlier form.
        form->onSent.AddListener(Action<>([this] { ++sent; }));
        Frames(1);
        return form;
    }

    // Runs frames until the client has reported every upload (or 10 s pass).
    void WaitForUploads() {
        // The deadline uses real time, so a server that gives no answer ends in a failed
        // expectation and not in a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (FeedbackForm::GetClient().pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frames(1);
        }
        // A pending count of zero says only that the client has nothing outstanding. The extra
        // frames let the form take the result before the test reads sent and state.
        Frames(2);
    }

    testing_support::TempDataFolder data;
    // Counts onSent over all forms made by Form in one test, not per form.
    int sent = 0;
};

TEST_F(FeedbackFormTest, PostsItsFourFieldsWithTheConfiguredHeadersAndRaisesSentAfterwards) {
    testing_support::LoopbackHttpServer server;
    Configure(server);
    FeedbackForm* form = Form("the hill & the flag");
    form->defaultContext = "menu";
    form->Submit();
    // No frame has run since Submit, so a count above zero here would mean that onSent was raised
    // before the answer was handled.
    EXPECT_EQ(sent, 0);
    WaitForUploads();
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto request = server.Requests()[0];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(request.head.rfind("POST /feedback HTTP/1.1", 0), 0u) << request.head;
    EXPECT_NE(request.head.find("X-Form-Key: s3cret-key"), std::string::npos);
    // The version is copied from the body itself, 9 being the length of "&version=", so this pins
    // the field order, the other values and the escaping but not the version. The & of the message
    // must arrive as %26, or it would read as the start of another field.
    EXPECT_EQ(request.body,
              "context=menu&message=the%20hill%20%26%20the%20flag&platform=" + std::string("LinuxPlayer") +
                  "&version=" + request.body.substr(request.body.find("&version=") + 9));
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(form->state.value, 1);
    // The endpoint and its key are secrets: no log line shows them.
    EXPECT_EQ(CountLogs(LogType::Log, "s3cret"), 0);
    EXPECT_EQ(CountLogs(LogType::Warning, "s3cret"), 0);
}

TEST_F(FeedbackFormTest, AServerErrorIsAFailureAndNotReportedAsSent) {
    testing_support::LoopbackHttpServer server(500);
    Configure(server);
    FeedbackForm* form = Form("broken bridge");
    form->Submit();
    WaitForUploads();
    // The request did arrive, so the failure comes from the status 500 and not from a lost
    // connection.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(form->state.value, 0);
    EXPECT_EQ(CountLogs(LogType::Warning, "the feedback could not be sent: the server answered 500"), 1);
}

TEST_F(FeedbackFormTest, AnEmptyMessageOrAMissingEndpointSendsNothing) {
    Form("")->Submit();
    EXPECT_EQ(FeedbackForm::GetClient().pending(), 0);
    // The first form must be gone before the next is made, because a second live one is refused.
    // Destroy is given a frame to take effect.
    Object::Destroy(FeedbackForm::Instance()->gameObject());
    Frames(1);
    Form("no endpoint")->Submit();
    EXPECT_EQ(FeedbackForm::GetClient().pending(), 0);
    EXPECT_GE(CountLogs(LogType::Warning, FeedbackForm::kConfigFile), 1);
}

TEST_F(FeedbackFormTest, TheContextNamesTheSceneAndTheTimedShot) {
    FeedbackForm* form = Form("x");
    form->defaultContext = "outside";
    EXPECT_EQ(form->Context(), "outside");
    // The active scene is the same as before; it is the level objects that turn the context from
    // the default text into the scene name. A current shot then adds the separator and its own
    // name.
    GameObject* level = GameObject::Create("Game Controller");
    level->AddComponent<game::GameController>();
    level->AddComponent<game::LoggingAnalyticsService>();
    auto* analytics = level->AddComponent<game::LevelAnalytics>();
    const std::string scene = SceneManager::GetActiveScene().name();
    EXPECT_EQ(form->Context(), scene);
    analytics->SetCurrentObject(GameObject::Create("Shot Bridge")->transform());
    EXPECT_EQ(form->Context(), scene + FeedbackForm::kContextSeparator + "Shot Bridge");
}

TEST_F(FeedbackFormTest, ACompletionAfterTheFormIsGoneIsTakenByTheNextForm) {
    testing_support::LoopbackHttpServer server;
    Configure(server);
    Form("first")->Submit();
    // No frame runs between Submit and this line, so the upload completes while no form exists.
    // The result is kept statically until the next form takes it.
    Object::DestroyImmediate(FeedbackForm::Instance()->gameObject());
    WaitForUploads();
    EXPECT_TRUE(FeedbackForm::responseReceived());
    FeedbackForm* next = Form("second");
    // The second form was not submitted; the one onSent belongs to the first message and was
    // raised in the frame that Form runs.
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(next->state.value, 1);
}

TEST_F(FeedbackFormTest, TheCursorKnowsAMenuIsOpenWhileTheFormExists) {
    FeedbackForm* form = Form("x");
    EXPECT_TRUE(game::AutoHideCursor::IsMenuOpen());
    Object::DestroyImmediate(form->gameObject());
    // The answer changes as soon as the form is destroyed, without a frame in between.
    EXPECT_FALSE(game::AutoHideCursor::IsMenuOpen());
}

TEST_F(FeedbackFormTest, ASecondFormIsRefused) {
    Form("one");
    GameObject::Create("Another")->AddComponent<FeedbackForm>();
    // The refusal shows up as a logged exception and does not leave AddComponent as a C++ throw.
    EXPECT_EQ(CountLogs(LogType::Exception, "a second instance of singleton FeedbackForm"), 1);
}

TEST_F(FeedbackFormTest, TheResponseFileOpensInTheViewerWithItsBlanksEscaped) {
    FeedbackForm* form = Form("x");
    form->OpenResponse();
    std::string expected = FeedbackForm::responsePath();
    // Each turn replaces one blank and searches again from the start; it ends because "%20" holds
    // no blank. A path "a b" becomes "a%20b".
    for (size_t at; (at = expected.find(' ')) != std::string::npos;) expected.replace(at, 1, "%20");
    ASSERT_EQ(Application::openedURLs().size(), 1u);
    EXPECT_EQ(Application::openedURLs().back(), "file://" + expected);
}

}  // namespace
}  // namespace app_test
