# SPDX-License-Identifier: GPL-2.0-or-later
"""The receiver's settings tree: `config.<section>.<name>.value`.

Sections are ConfigSubsection objects whose attributes are settings or
further sections; reading a name that was never registered raises
AttributeError, as on a receiver. Nothing is persisted."""


class ConfigElement:
    def __init__(self, default):
        self.default = default
        self._value = default
        self.notifiers = []

    def getValue(self):
        return self._value

    def setValue(self, value):
        old, self._value = self._value, self.validate(value)
        if old != self._value:
            for notifier in list(self.notifiers):
                notifier(self)

    value = property(lambda self: self.getValue(), lambda self, v: self.setValue(v))

    def validate(self, value):
        return value

    def getText(self):
        return str(self.value)

    def addNotifier(self, notifier, initial_call=True):
        self.notifiers.append(notifier)
        if initial_call:
            notifier(self)

    def save(self):
        pass

    def cancel(self):
        pass

    def __repr__(self):
        return "<%s value=%r>" % (type(self).__name__, self.value)


class ConfigText(ConfigElement):
    def __init__(self, default="", fixed_size=True, visible_width=False):
        ConfigElement.__init__(self, str(default))

    def validate(self, value):
        return str(value)


class ConfigYesNo(ConfigElement):
    def __init__(self, default=False):
        ConfigElement.__init__(self, bool(default))

    def validate(self, value):
        return bool(value)


class ConfigInteger(ConfigElement):
    def __init__(self, default=0, limits=(0, 9999999999)):
        self.limits = limits
        ConfigElement.__init__(self, self.validate(default))

    def validate(self, value):
        low, high = self.limits
        return max(low, min(high, int(value)))


class ConfigSelection(ConfigElement):
    """`choices` are values or (value, description) pairs. Setting a value
    that is not a choice falls back to the default, as on a receiver."""

    def __init__(self, choices, default=None):
        self.choices = [c[0] if isinstance(c, tuple) else c for c in choices]
        self.descriptions = [c[1] if isinstance(c, tuple) else str(c) for c in choices]
        if default is None:
            default = self.choices[0]
        if default not in self.choices:
            raise ValueError("default %r is not among the choices" % (default,))
        ConfigElement.__init__(self, default)

    def validate(self, value):
        return value if value in self.choices else self.default

    def getText(self):
        return self.descriptions[self.choices.index(self.value)]


class ConfigSubsection:
    def __init__(self):
        object.__setattr__(self, "content", {})

    def __setattr__(self, name, value):
        self.content[name] = value

    def __getattr__(self, name):
        try:
            return self.__dict__["content"][name]
        except KeyError:
            raise AttributeError(name) from None

    def __dir__(self):
        return list(self.content)

    def items(self):
        return self.content.items()


class ConfigSubList(list):
    pass


class Config(ConfigSubsection):
    pass


config = Config()
config.misc = ConfigSubsection()
config.plugins = ConfigSubsection()
