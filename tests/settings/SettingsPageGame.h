#pragma once
// A game with Flitpost loaded by its host and the plugin's settings page open in the host's settings
// window, with what a player has: eyes (the drawn screen) and a mouse. Widgets are found by what
// they show and clicked where they were drawn; the plugin's handlers are never called directly.
#include <memory>
#include <optional>
#include <string>

#include "host/Host.h"
#include "support/TestGame.h"

class SettingsPageGame {
public:
    explicit SettingsPageGame(const std::string& label) : game_(label) {
        ready_ = game_.LoadFlitpost() && window().Open("Flitpost");
        window().Idle();
    }

    // Flitpost loaded and its page open.
    bool ready() const { return ready_; }
    TestGame& game() { return game_; }
    host::Host& host() { return game_.host(); }
    host::CVar& Var(const std::string& name) { return *game_.Var(name); }
    host::SettingsWindow& window() { return game_.host().settingsWindow(); }
    const host::DrawnScreen& screen() { return window().Screen(); }
    // The Dear ImGui window the page is drawn in.
    const std::string& page() { return window().WindowName(); }

    // Where `text` stands on the page in the last frame.
    std::optional<host::ScreenRect> Where(const std::string& text) { return WhereIn(page(), text); }
    // Where `text` stands in the Dear ImGui window `windowName`, or anywhere when it is empty.
    std::optional<host::ScreenRect> WhereIn(const std::string& windowName, const std::string& text) {
        const host::DrawnText* drawn = screen().FindText(text, windowName);
        if (drawn == nullptr) return std::nullopt;
        return drawn->rect;
    }
    // Clicks the middle of `text`; false when it is not on screen.
    bool ClickText(const std::string& text) { return ClickTextIn(page(), text); }
    bool ClickTextIn(const std::string& windowName, const std::string& text,
                     host::MouseButton button = host::MouseButton::Left) {
        const std::optional<host::ScreenRect> rect = WhereIn(windowName, text);
        if (!rect) return false;
        window().Click(rect->Centre(), button);
        return true;
    }
    // Whether the check box labelled `label` on the page shows a tick; none when it is not drawn.
    std::optional<bool> Ticked(const std::string& label) { return screen().IsTicked(label, page()); }
    // The texts drawn in the page's window, title bar included, top to bottom as drawn.
    std::vector<std::string> PageTexts() {
        std::vector<std::string> texts;
        for (const host::DrawnText* text : screen().TextsIn(page())) texts.push_back(text->text);
        return texts;
    }

private:
    TestGame game_;
    bool ready_ = false;
};

// Counts every write to a settings variable: the host tells listeners of every set, also of one
// that leaves the value as it was.
class WriteCounter {
public:
    explicit WriteCounter(host::CVar& var) : count_(std::make_shared<int>(0)) {
        var.AddListener(host::PluginLoader::NewOwnerId(),
                        [count = count_](std::string, CVarWrapper) { ++*count; });
    }
    int count() const { return *count_; }

private:
    std::shared_ptr<int> count_;
};
