#!/usr/bin/env python3
"""A stand-in for the desktop portal's GlobalShortcuts interface, on the session bus of the environment.

It owns org.freedesktop.portal.Desktop, answers the version, makes sessions and binds shortcuts as the portal does
(each answer a Response signal on the request object the caller's token names), and writes what it was asked to
standard output, one line each. SIGUSR1 sends Activated for the shortcut "hide-show" on the last session, SIGUSR2
for "mute".

Usage: portal_stand_in.py [--version N] [--refuse] [--answer-elsewhere]
  --version 0        the portal has no GlobalShortcuts interface (the property is unknown)
  --refuse           the user turns the shortcuts down (response 1)
  --answer-elsewhere the calls' answers come on request objects other than the ones the tokens name
"""
import argparse
import signal

from gi.repository import Gio, GLib

XML = """
<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="request_handle" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
PATH = "/org/freedesktop/portal/desktop"

args = argparse.ArgumentParser()
args.add_argument("--version", type=int, default=1)
args.add_argument("--refuse", action="store_true")
args.add_argument("--answer-elsewhere", action="store_true")
opts = args.parse_args()

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
sessions = []
requests = [0]


def say(line):
    print(line, flush=True)


def request_path(sender, options):
    if opts.answer_elsewhere:
        requests[0] += 1
        return "%s/request/elsewhere/r%d" % (PATH, requests[0])
    token = options.get("handle_token", "t")
    return "%s/request/%s/%s" % (PATH, sender.lstrip(":").replace(".", "_"), token)


def respond(sender, path, response, results, then=None):
    # The answer comes a moment after the call's return, as a desktop's does; `then` is written once it has gone.
    def send():
        bus.emit_signal(sender, path, "org.freedesktop.portal.Request", "Response",
                        GLib.Variant("(ua{sv})", (response, results)))
        if then:
            say(then)
        return False
    GLib.timeout_add(50, send)


def on_call(conn, sender, path, iface, method, params, invocation):
    if method == "CreateSession":
        options = params.unpack()[0]
        handle = request_path(sender, options)
        session = "%s/session/%s/%s" % (PATH, sender.lstrip(":").replace(".", "_"),
                                         options.get("session_handle_token", "s"))
        sessions.append((sender, session))
        say("session %s" % session)
        invocation.return_value(GLib.Variant("(o)", (handle,)))
        respond(sender, handle, 0, {"session_handle": GLib.Variant("o", session)})
    elif method == "BindShortcuts":
        session, shortcuts, parent, options = params.unpack()
        handle = request_path(sender, options)
        for sid, props in shortcuts:
            say("bind %s %s %s" % (sid, props.get("preferred_trigger", ""), props.get("description", "")))
        invocation.return_value(GLib.Variant("(o)", (handle,)))
        if opts.refuse:
            respond(sender, handle, 1, {})
        else:
            listed = [(sid, {"trigger_description": GLib.Variant("s", props.get("preferred_trigger", ""))})
                      for sid, props in shortcuts]
            # "bound" only once the answer is out: an activation sent before it would reach a caller still binding.
            respond(sender, handle, 0, {"shortcuts": GLib.Variant("a(sa{sv})", listed)}, then="bound")
    else:
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)


def on_get(conn, sender, path, iface, prop):
    if opts.version < 1:
        return None
    return GLib.Variant("u", opts.version)


def activate(shortcut):
    if sessions:
        sender, session = sessions[-1]
        bus.emit_signal(sender, PATH, "org.freedesktop.portal.GlobalShortcuts", "Activated",
                        GLib.Variant("(osta{sv})", (session, shortcut, 0, {})))
        say("activated %s" % shortcut)
    return True


node = Gio.DBusNodeInfo.new_for_xml(XML)
if opts.version >= 1:
    bus.register_object(PATH, node.interfaces[0], on_call, on_get, None)
else:
    # A portal of other interfaces only: the shortcuts' version is an unknown property.
    bus.register_object(PATH, Gio.DBusNodeInfo.new_for_xml(
        '<node><interface name="org.freedesktop.portal.Settings"/></node>').interfaces[0], None, None, None)


def on_name(conn, name):
    say("ready")


loop = GLib.MainLoop()
Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE, on_name, None)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, activate, "hide-show")
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, activate, "mute")
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or False)
loop.run()
