/*
 * Tests how a stored form layout is applied to live components. A small family of test classes
 * describes its properties, events, fields and methods through class information, and records what
 * the reader does to it. Layouts are written as text, compiled to the binary form and read into a
 * TTestForm, so the parser and the writer take part in each test. The checks cover values,
 * ownership, event binding, the loading state and the message for each kind of mismatch. Child
 * classes must be registered before a layout can create them, which the fixture does once for the
 * suite.
 */
#include "vcl/FormReader.h"

#include "vcl/Exceptions.h"
#include "vcl/TComponent.h"
#include "vcl/rtti/ClassBuilder.h"
#include "vcl/rtti/ClassRegistry.h"
#include "vcl/streams/BinaryFormWriter.h"
#include "vcl/streams/TextFormParser.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>

using namespace vcl;

namespace {

enum class TestColor { Red = 1, Blue = 2 };

struct TestStyles {
    std::vector<std::string> Members;
};

struct TestRatio {
    double Value = 0;
};

} // namespace

// The specialisations stand between two unnamed namespaces because they have to be declared in a
// scope that encloses vcl. They also have to come before the classes whose setters take these
// types.
template <>
struct vcl::PropertyConverter<TestColor> {
    static TestColor From(const PropertyValue& value) {
        static constexpr std::array<IdentEntry<TestColor>, 2> names{
            {{"clRed", TestColor::Red}, {"clBlue", TestColor::Blue}}};
        // The type name given here is the one that shows up in the message for an unknown
        // identifier, as in "unknown identifier 'clGreen' for TestColor".
        return IdentToValue<TestColor>(names, value, "TestColor", true);
    }
};

template <>
struct vcl::PropertyConverter<TestStyles> {
    static TestStyles From(const PropertyValue& value) {
        const auto* set = std::get_if<SetValue>(&value);
        // get_if gives null when the value is of another kind. ThrowWrongKind has to leave by
        // exception, since the set is dereferenced right after it.
        if (set == nullptr)
            ThrowWrongKind(value, "a set");
        return TestStyles{set->Members};
    }
};

template <>
struct vcl::PropertyConverter<TestRatio> {
    static TestRatio From(const PropertyValue& value) {
        // Accepts a value held as a double and no other kind, so the layout writes the ratio as
        // 0.25.
        const auto* number = std::get_if<double>(&value);
        if (number == nullptr)
            ThrowWrongKind(value, "a number");
        return TestRatio{*number};
    }
};

namespace {

// A nested object, as a font is.
class TTestFont : public TPersistent {
public:
    static const ClassInfo& StaticClass() {
        // Built on the first call and kept for the whole run. Naming the parent's StaticClass
        // builds that one first, and this is how inherited properties such as Tag are reached from
        // the derived classes.
        static const ClassInfo info =
            ClassBuilder<TTestFont>("TTestFont", &TPersistent::StaticClass())
                .Property("Height", &TTestFont::SetHeight)
                .Property("Style", &TTestFont::SetStyle)
                .Build();
        return info;
    }
    // Gives the class of the actual object when called through a base reference. A derived class
    // without this override would pass for its parent.
    const ClassInfo& ClassType() const override { return StaticClass(); }

    void SetHeight(int height) { Height = height; }
    void SetStyle(TestStyles style) { Style = std::move(style.Members); }

    int Height = 0;
    std::vector<std::string> Style;
};

// Records what the reader does to it.
class TTestComponent : public TComponent {
public:
    using TComponent::TComponent;

    static const ClassInfo& StaticClass() {
        static const ClassInfo info =
            ClassBuilder<TTestComponent>("TTestComponent", &TComponent::StaticClass())
                .Property("Tag", &TTestComponent::SetTag)
                .Build();
        return info;
    }
    const ClassInfo& ClassType() const override { return StaticClass(); }

    void SetTag(int tag) {
        Tag = tag;
        // Notes the loading state at the moment of the call, because it has changed by the time a
        // test can look.
        LoadingWhileSet = IsLoading();
    }
    void SetParentComponent(TComponent* parent) override { Parent = parent; }
    void Loaded() override {
        ++LoadedCount;
        LoadingWhileLoaded = IsLoading();
    }

    int Tag = 0;
    TComponent* Parent = nullptr;
    int LoadedCount = 0;
    // Both flags start at the opposite of the expected value, so a setter or a Loaded that is not
    // called fails the test too.
    bool LoadingWhileSet = false;
    bool LoadingWhileLoaded = true;
};

class TTestButton : public TTestComponent {
public:
    using TTestComponent::TTestComponent;

    static const ClassInfo& StaticClass() {
        static const ClassInfo info =
            ClassBuilder<TTestButton>("TTestButton", &TTestComponent::StaticClass())
                .Creatable()
                .Property("Caption", &TTestButton::SetCaption)
                .Event("OnClick", &TTestButton::OnClick)
                .Build();
        return info;
    }
    const ClassInfo& ClassType() const override { return StaticClass(); }

    void SetCaption(UnicodeString caption) { Caption = std::move(caption); }

    UnicodeString Caption;
    // Takes no arguments, which decides the methods that can be bound to it: Button1Click fits,
    // FormResize with its int does not.
    std::function<void()> OnClick;
};

class TTestTimer : public TTestComponent {
public:
    using TTestComponent::TTestComponent;

    static const ClassInfo& StaticClass() {
        static const ClassInfo info =
            ClassBuilder<TTestTimer>("TTestTimer", &TTestComponent::StaticClass())
                .Creatable()
                .Property("Enabled", &TTestTimer::SetEnabled)
                .Property("Ratio", &TTestTimer::SetRatio)
                .Build();
        return info;
    }
    const ClassInfo& ClassType() const override { return StaticClass(); }

    void SetEnabled(bool enabled) { Enabled = enabled; }
    void SetRatio(TestRatio ratio) { Ratio = ratio.Value; }

    // Starts as true so that the layout's False makes a visible difference.
    bool Enabled = true;
    double Ratio = 0;
};

// A component class that a layout may name but not create.
class TTestAbstract : public TTestComponent {
public:
    using TTestComponent::TTestComponent;

    static const ClassInfo& StaticClass() {
        // Without Creatable the reader finds the class by name but refuses to make an instance.
        static const ClassInfo info =
            ClassBuilder<TTestAbstract>("TTestAbstract", &TTestComponent::StaticClass()).Build();
        return info;
    }
    const ClassInfo& ClassType() const override { return StaticClass(); }
};

class TTestForm : public TTestComponent {
public:
    // A form has no owner. It is made by the test and handed to the reader, so its class needs
    // neither Creatable nor registration.
    TTestForm() : TTestComponent(nullptr), font_(std::make_unique<TTestFont>()) {}

    static const ClassInfo& StaticClass() {
        // Field ties the child named Button1 to the member of that name, and Method lists the
        // handlers that an event in the layout may name.
        static const ClassInfo info =
            ClassBuilder<TTestForm>("TTestForm", &TTestComponent::StaticClass())
                .Property("Caption", &TTestForm::SetCaption)
                .Property("Color", &TTestForm::SetColor)
                .Nested("Font", &TTestForm::Font)
                .Field("Button1", &TTestForm::Button1)
                .Method("Button1Click", &TTestForm::Button1Click)
                .Method("FormResize", &TTestForm::FormResize)
                .Build();
        return info;
    }
    const ClassInfo& ClassType() const override { return StaticClass(); }

    TTestFont* Font() const { return font_.get(); }
    void SetCaption(std::string caption) { Caption = std::move(caption); }
    void SetColor(TestColor color) { Color = color; }
    void Button1Click() { ++Clicks; }
    void FormResize(int width) { (void)width; }

    std::string Caption;
    TestColor Color = TestColor::Red;
    // Set by the reader and not owned through this pointer; the button's owner is the form itself.
    TTestButton* Button1 = nullptr;
    int Clicks = 0;

private:
    std::unique_ptr<TTestFont> font_;
};

std::vector<std::uint8_t> Compile(const std::string& text) {
    return WriteBinaryForm(ParseTextForm(text));
}

class FormReaderTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // TTestAbstract is registered too, so that its case fails for not being creatable and not
        // for being unknown.
        RegisterClass(TTestButton::StaticClass());
        RegisterClass(TTestTimer::StaticClass());
        RegisterClass(TTestAbstract::StaticClass());
    }

    // A layout of a TTestForm Form1 with `body` as its contents.
    static std::string Layout(const std::string& body) {
        // The body must be empty or end in a newline, or its last line would run into "end".
        return "object Form1: TTestForm\n" + body + "end\n";
    }

    std::string ReadError(const std::string& text) {
        try {
            ReadComponentResource(form_, Compile(text));
        } catch (const EReadError& error) {
            return error.Message();
        }
        return "(accepted)";
    }

    TTestComponent& Child(int index) {
        // The cast is unchecked, so index must be below ComponentCount() and the layout may use
        // only classes derived from TTestComponent.
        return static_cast<TTestComponent&>(*form_.Components(index));
    }

    TTestForm form_;
};

// Timer1 sits inside Button1, so that its parent and its owner differ. In the caption, #252 and
// #223 are character codes for ü and ß.
const std::string StoredLayout = R"(object Form1: TTestForm
  Caption = 'Hello'
  Color = clBlue
  Font.Height = -11
  Font.Style = [fsBold, fsItalic]
  Tag = 7
  object Button1: TTestButton
    Caption = 'Gr'#252#223'e'
    OnClick = Button1Click
    object Timer1: TTestTimer
      Enabled = False
      Ratio = 0.25
    end
  end
end
)";

} // namespace

TEST_F(FormReaderTest, SetsPropertiesCreatesChildrenAndBindsEvents) {
    ReadComponentResource(form_, Compile(StoredLayout));
    EXPECT_EQ(form_.Name(), "Form1");
    EXPECT_EQ(form_.Caption, "Hello");
    EXPECT_EQ(form_.Color, TestColor::Blue);
    EXPECT_EQ(form_.Font()->Height, -11);
    EXPECT_EQ(form_.Font()->Style, (std::vector<std::string>{"fsBold", "fsItalic"}));
    EXPECT_EQ(form_.Tag, 7);

    // Both components belong to the form in one flat list, although the timer is nested in the
    // button.
    ASSERT_EQ(form_.ComponentCount(), 2);
    auto* button = dynamic_cast<TTestButton*>(form_.FindComponent("Button1"));
    auto* timer = dynamic_cast<TTestTimer*>(form_.FindComponent("Timer1"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(form_.Button1, button);
    EXPECT_EQ(button->Owner(), &form_);
    EXPECT_EQ(timer->Owner(), &form_);
    EXPECT_EQ(button->Parent, &form_);
    // The parent follows the nesting in the layout, unlike the owner checked above.
    EXPECT_EQ(timer->Parent, button);
    EXPECT_EQ(button->Caption, u"Gr\u00FC\u00DFe");
    EXPECT_FALSE(timer->Enabled);
    EXPECT_EQ(timer->Ratio, 0.25);

    ASSERT_TRUE(button->OnClick);
    // Calling the event shows that it is bound to this very form, whose counter goes up.
    button->OnClick();
    EXPECT_EQ(form_.Clicks, 1);
}

TEST_F(FormReaderTest, EveryComponentIsLoadingWhileReadAndLoadedOnceAfter) {
    ReadComponentResource(form_, Compile(StoredLayout));
    for (TTestComponent* component : std::vector<TTestComponent*>{&form_, &Child(0), &Child(1)}) {
        SCOPED_TRACE(component->Name());
        EXPECT_EQ(component->LoadedCount, 1);
        EXPECT_FALSE(component->LoadingWhileLoaded);
        EXPECT_FALSE(component->IsLoading());
    }
    // Checked on the form alone, because the layout sets Tag on no other component.
    EXPECT_TRUE(form_.LoadingWhileSet);
}

TEST_F(FormReaderTest, ErrorsNameWhatTheClassesLack) {
    struct Case {
        std::string Body;
        std::string Fragment;
    };
    // Offset 20 in the first case is where the property begins: 4 bytes of signature, 10 for the
    // class name with its length byte, and 6 for Form1. The Button1 case uses a registered,
    // creatable class, so the type of the field is the sole cause of its error.
    const Case cases[] = {
        {"  Colour = clRed\n", "unknown property Colour of TTestForm in Form1.Colour at offset 20"},
        {"  Font.Width = 1\n", "unknown property Width of TTestFont in Form1.Font.Width"},
        {"  Caption.Size = 1\n", "property Caption in Form1.Caption.Size has no properties"},
        {"  Font = 1\n", "property Form1.Font is an object and takes no value"},
        {"  Color = clGreen\n",
         "unknown identifier 'clGreen' for TestColor in property Form1.Color"},
        {"  Tag = 'seven'\n", "expected an integer, found a string in property Form1.Tag"},
        {"  Tag = {00}\n", "unsupported value kind binary data for property Form1.Tag"},
        {"  object Edit1: TTestEdit\n  end\n", "class TTestEdit not found for object Form1.Edit1"},
        {"  object Shape1: TTestAbstract\n  end\n",
         "class TTestAbstract of object Form1.Shape1 cannot be created"},
        {"  object Button1: TTestTimer\n  end\n",
         "object Form1.Button1 is a TTestTimer, but field Button1 holds a TTestButton"},
        {"  object Button1: TTestButton\n    OnClick = Button2Click\n  end\n",
         "unknown method Button2Click of TTestForm for event Form1.Button1.OnClick"},
        {"  object Button1: TTestButton\n    OnClick = FormResize\n  end\n",
         "method FormResize does not fit the type of event Form1.Button1.OnClick"},
        {"  object Button1: TTestButton\n    OnClick = 'Button1Click'\n  end\n",
         "event Form1.Button1.OnClick takes a method name, not a string"},
        {"  object A: TTestTimer\n  end\n  object A: TTestTimer\n  end\n",
         "a component named A already exists"},
        {"  inherited A: TTestTimer\n  end\n",
         "object Form1.A is inherited from an ancestor layout"},
    };
    for (const Case& c : cases) {
        // Each case gets a new form, because a failed read can leave a name, values or children
        // behind that would disturb the next one.
        TTestForm form;
        std::string message = "(accepted)";
        try {
            ReadComponentResource(form, Compile(Layout(c.Body)));
        } catch (const EReadError& error) {
            message = error.Message();
        }
        EXPECT_NE(message.find(c.Fragment), std::string::npos) << c.Body << message;
        // The loading state has to end after a failure as well, or the form would go on treating
        // later changes as part of loading.
        EXPECT_FALSE(form.IsLoading());
    }
}

TEST_F(FormReaderTest, RootMustBeOfTheStoredClass) {
    // The class is registered and creatable, but the root object already exists and cannot change
    // its class.
    EXPECT_NE(ReadError("object Form1: TTestButton\nend\n")
                  .find("stream holds a TTestButton, not a TTestForm"),
              std::string::npos);
}

TEST_F(FormReaderTest, MalformedStreamChangesNothing) {
    std::vector<std::uint8_t> stream = Compile(StoredLayout);
    // The lost byte is the zero that closes the form's list of children, so everything before it
    // is intact. That the form is still untouched shows that the whole stream is checked before
    // any of it is applied.
    stream.pop_back();
    EXPECT_THROW(ReadComponentResource(form_, stream), EReadError);
    EXPECT_EQ(form_.Name(), "");
    EXPECT_EQ(form_.Caption, "");
    EXPECT_EQ(form_.ComponentCount(), 0);
}

TEST_F(FormReaderTest, FailureMidwayLeavesCreatedComponentsOwnedAndNotLoading) {
    // This stream is well-formed, so the error arises while values are being applied: x is an
    // identifier where Tag needs an integer. By then Timer1 is complete and Timer2 has been
    // created.
    const std::string message =
        ReadError(Layout("  object Timer1: TTestTimer\n    Tag = 3\n  end\n"
                         "  object Timer2: TTestTimer\n    Tag = x\n  end\n"));
    EXPECT_NE(message.find("in property Form1.Timer2.Tag at offset"), std::string::npos) << message;
    // The failed component counts too: it stays owned by the form, which will free it.
    ASSERT_EQ(form_.ComponentCount(), 2);
    EXPECT_EQ(Child(0).Tag, 3);
    EXPECT_FALSE(Child(0).IsLoading());
    EXPECT_FALSE(Child(1).IsLoading());
    // Loaded is called after the whole layout has been read, so even the finished Timer1 does not
    // get it.
    EXPECT_EQ(Child(0).LoadedCount, 0);
    EXPECT_FALSE(form_.IsLoading());
}
