"""The scenarios both desktop suites run, each written once: the Linux program in Xvfb
(tests/e2e/window_e2e_test.py) and the Windows program under Wine (tests/win32/
wine_window_test.py) run the same test bodies, each over a driver of its own desk.

Each class here is mixed into a unittest.TestCase of a suite, which gives:

- table: the ControlTable (control_table.py);
- start(settings=None): the program started on the simulator with those settings and its window
  shown, stopped at the end of the test; started(settings=None), the same as a context manager
  for one case of a table;
- refused_line(broken): the program started without a library beside it, or beside the one
  that lacks QGetPins (a skip when the suite was given none), checked as its platform refuses
  (no window, no call, a status that is not 0) and the one line it said why;
- library_file_name: the library's file name on the platform.

The program those give is a TracedProgram (desktop_session.py) that can also tab_to(control),
expect_focus(control, what), label_text(label), field_text(spin_edit),
expect_combo_box(combo, text, index, what), screen_reader_names(controls), request_close() and
wait_for_exit().
"""

import re

# The controls whose own text is a value, named by what they set; buttons and labels are named
# by their captions.
SETTING_NAMES = {"ComboBox1": "Pin D", "ComboBox2": "Pin C", "ComboBox3": "Pin P",
                 "ComboBox4": "Pin L", "SpinEdit1": "Data byte", "ComboBox5": "Shift mode",
                 "ComboBox6": "Input"}

# The main keyboard's Enter and the keypad's, which X tells apart.
ENTER_KEYS = ("Return", "KP_Enter")


def click_each_button(running, table):
    """Clicks every button in table order, each making its one call."""
    expected = []
    for button in table.buttons:
        running.click(button)
        expected.append(table.first_call(button))
        running.expect_trace(expected, f"after a click on {button}")
    running.expect_trace_ends(expected, "after the last click")


def empty_spin_edit(running):
    """Tabs on to the spin edit and deletes its text."""
    running.tab_to("SpinEdit1")
    running.key("End", "BackSpace")
    running.expect_field("SpinEdit1", "", "the spin edit emptied")


class MouseScenarios:
    def test_each_button_makes_its_one_call(self):
        click_each_button(self.start(), self.table)

    def test_click_after_typing_out_of_range_passes_the_maximum(self):
        # The click takes the focus from the spin edit, which clamps its text first.
        running = self.start()
        running.tab_to("SpinEdit1")
        running.type("300")
        running.click("Button10")
        running.expect_trace_ends(["QShiftByte_OutIn 255 1 0"],
                                  "300 in the spin edit, then a click on QShiftByte_OutIn")


class KeyboardScenarios:
    def test_enter_right_after_start_opens(self):
        for enter in ENTER_KEYS:
            with self.subTest(key=enter), self.started() as running:
                running.expect_focus(self.table.first_focus, "the first focus")
                running.key(enter)
                running.expect_trace_ends(["QOpenZembra -1"], f"{enter} right after the start")

    def test_tab_cycle_forward_with_enter_and_back_with_space(self):
        # Enter clicks a button and does nothing elsewhere; past the last control the focus is
        # back on the first. Space is pressed on buttons only, as it would type a blank into a
        # field.
        table = self.table
        chain = table.focus_chain
        for enter in ENTER_KEYS:
            with self.subTest(key=enter), self.started() as running:
                expected = []
                for control in chain:
                    running.expect_focus(control, "Tab through the chain")
                    running.key(enter)
                    if control in table.buttons:
                        expected.append(table.first_call(control))
                        running.expect_trace(expected, f"{enter} on {control}")
                    running.key("Tab")
                running.expect_focus(chain[0], "Tab after the last control")
                running.key(enter)
                expected.append(table.first_call(chain[0]))
                running.expect_trace(expected, f"{enter} after the whole Tab cycle")
                for control in reversed(chain):
                    running.key("shift+Tab")
                    running.expect_focus(control, "Shift+Tab back through the chain")
                    if control in table.buttons:
                        running.key("space")
                        expected.append(table.first_call(control))
                        running.expect_trace(expected, f"Space on {control}")
                running.expect_focus(chain[0], "Shift+Tab back to the first control")
                running.expect_trace_ends(expected, "after the cycles")

    def test_spin_edit_keys_and_clamping_on_leaving(self):
        # typed: keys typed into the emptied spin edit; text while it has the focus; text after
        # leaving it; the data byte QShiftByte then receives.
        cases = [
            ("300", "300", "255", 255),
            ("256", "256", "255", 255),
            ("255", "255", "255", 255),
            ("7", "7", "7", 7),
            ("-7", "-7", "0", 0),
            ("+12", "+12", "+12", 12),
            ("1a2", "12", "12", 12),  # a letter refused
            ("7 x!", "7", "7", 7),  # a blank and signs refused
        ]
        for typed, while_focused, after, byte in cases:
            with self.subTest(typed=typed), self.started() as running:
                empty_spin_edit(running)
                running.type(typed)
                running.expect_field("SpinEdit1", while_focused, f"{typed!r} typed")
                running.key("Tab")  # on to QShiftByte
                running.expect_field("SpinEdit1", after, "after leaving")
                running.key("Return")
                running.expect_trace_ends([f"QShiftByte {byte} 1"], f"{typed!r} typed")

    def test_combo_box_emptied_and_completed_by_typing(self):
        # D is bits 0-1 of the word, L bits 6-7; each field is the item's index plus one.
        # shown: the field's text afterwards, the typed part as typed, and the selection index.
        cases = [
            ("ComboBox1", "", "", -1, "QSetPins 84"),  # no item: field 0
            ("ComboBox1", "d - l", "d - low", 1, "QSetPins 86"),
            ("ComboBox1", "D - HI", "D - HIZ", 0, "QSetPins 85"),  # the first that matches
            ("ComboBox1", "d - hig", "d - high", 2, "QSetPins 87"),
            ("ComboBox4", "l - h", "l - hiZ", 0, "QSetPins 85"),
            ("ComboBox4", "l - hig", "l - high", 2, "QSetPins 213"),
            ("ComboBox4", "x", "x", -1, "QSetPins 21"),  # no item starts so: field 0
        ]
        chain = self.table.focus_chain
        for combo, typed, shown, index, call in cases:
            with self.subTest(combo=combo, typed=typed), self.started() as running:
                running.tab_to(combo)
                running.key("BackSpace")
                running.expect_combo_box(combo, "", -1, "Backspace on the whole text")
                if typed:
                    running.type(typed)
                # The completed part is highlighted, up to the end of the text.
                completed = (len(typed), len(shown)) if shown != typed else None
                running.expect_combo_box(combo, shown, index, f"{typed!r} typed", completed)
                # Back to QSetPins, just before the combo boxes in the chain.
                running.key(*["shift+Tab"] * (chain.index(combo) - chain.index("Button7")))
                running.key("Return")
                running.expect_trace_ends([call], f"{typed!r} typed into the emptied {combo}")


    def test_backspace_after_completion_leaves_no_item_selected(self):
        running = self.start()
        running.tab_to("ComboBox5")
        running.key("BackSpace")
        running.type("mode 3")
        running.expect_combo_box("ComboBox5", "mode 3", 1, "typed")
        running.key("BackSpace")
        running.expect_combo_box("ComboBox5", "mode ", -1, "Backspace")
        running.key("Tab", "Tab", "Return")  # on to QShiftByte_OutIn
        running.expect_trace_ends(["QShiftByte_OutIn 0 3 0"], "Mode without a selected item")

    def test_spin_edit_arrow_keys_step_within_the_range(self):
        cases = [
            ("0", ["Up", "Up", "Up"], "3"),
            ("0", ["Down"], "0"),
            ("254", ["Up", "Up"], "255"),
            ("300", ["Down"], "255"),
            ("-5", ["Up"], "0"),
        ]
        for typed, keys, text in cases:
            with self.subTest(typed=typed, keys=keys), self.started() as running:
                empty_spin_edit(running)
                running.type(typed)
                running.key(*keys)
                running.expect_field("SpinEdit1", text, f"{keys} after {typed!r}")

    def test_enter_in_the_spin_edit_is_refused(self):
        running = self.start()
        empty_spin_edit(running)
        running.type("5")
        running.key("Return", "Tab", "Return")
        running.expect_trace_ends(["QShiftByte 5 1"], "Enter in the spin edit, then on QShiftByte")


class LabelsScenarios:
    """The readouts against the simulator's settings, from the cases every window shares."""

    def readout_shown(self, running, case):
        """What a suite checks besides, with the case's readouts shown."""

    def readouts_checked(self):
        """What a suite checks besides, once every case has run."""

    def test_readouts(self):
        table = self.table
        for case in table.readouts:
            clicks = case["clicks"]
            with self.subTest(case=case["name"]), self.started(case["settings"]) as running:
                running.expect_label("Label1", "Returned value:", "Label1 at the start")
                running.expect_label("Label3", "", "Label3 at the start")
                for button in clicks:
                    running.click(button)
                running.expect_trace([table.first_call(button) for button in clicks],
                                     f"after clicks on {clicks}")
                what = f"after clicks on {clicks} with {case['settings']}"
                running.expect_label("Label1", case["label1"], f"Label1 {what}")
                running.expect_label("Label3", case["label3"], f"Label3 {what}")
                self.readout_shown(running, case)
        self.readouts_checked()


class ScreenReaderScenarios:
    """The controls as a screen reader names them."""

    def expected_screen_reader_names(self):
        expected = {}
        for control in self.table.controls:
            name = control["name"]
            if name in SETTING_NAMES:
                expected[name] = SETTING_NAMES[name]
            elif control["kind"] in ("button", "label") and control["text"]:
                expected[name] = control["text"]
        return expected

    def test_each_control_named_by_what_it_sets(self):
        running = self.start()
        expected = self.expected_screen_reader_names()
        self.assertEqual(running.screen_reader_names(list(expected)), expected)


class CloseScenarios:
    def close_after(self, clicks):
        """Clicks the buttons, waits for their calls, then asks the window to close."""
        with self.started() as running:
            for button in clicks:
                running.click(button)
            calls = [self.table.first_call(button) for button in clicks]
            running.expect_trace(calls, f"after clicks on {clicks}")
            running.request_close()
            status = running.wait_for_exit()
            self.assertEqual(status, 0, f"exit status; standard error:\n{running.stderr()}")
            self.assertEqual(running.trace(), calls, "calls made while closing")

    def test_close_request_ends_the_program_without_a_call(self):
        for clicks in ([], ["Button1", "Button7"]):
            with self.subTest(clicks=clicks):
                self.close_after(clicks)


class RefusalScenarios:
    """Without a complete library beside it the program says why and opens no window."""

    def test_no_library_beside_the_program(self):
        line = self.refused_line(broken=False)
        self.assertIn(self.library_file_name, line)
        self.assertIn("cannot", line)

    def test_library_lacking_an_entry_point(self):
        line = self.refused_line(broken=True)
        self.assertIn(self.library_file_name, line)
        named = re.findall(r"\b(?:Q[A-Za-z_]+|AGet[A-Za-z]*)\b", line)
        self.assertEqual(named, ["QGetPins"], f"the entry points named in {line!r}")

    def test_library_cut_short(self):
        # A partial copy of the simulator beside the program: refused before it is mapped, which
        # would end the program with a fault. The desk gives the line's end as its platform
        # words it (cut_short_line), and the status is that of every refusal, 1.
        line = self.refused_line(cut_short=4000)
        self.assertEqual(self.refused_status, 1, "exit status")
        self.assertRegex(line, self.cut_short_line)
