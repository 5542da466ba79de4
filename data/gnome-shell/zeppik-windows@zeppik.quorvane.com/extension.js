// Zeppik's window service inside GNOME Shell: the list of every program's windows and the actions on one of them,
// offered on the session bus at /com/quorvane/Zeppik/Windows of org.gnome.Shell.
/* exported init */
const { Gio, GLib, Meta } = imports.gi;

const IFACE = `<node>
  <interface name="com.quorvane.Zeppik.Windows">
    <method name="List"><arg type="s" direction="out" name="windows"/></method>
    <method name="Act">
      <arg type="t" direction="in" name="id"/><arg type="s" direction="in" name="action"/>
      <arg type="s" direction="out" name="answer"/>
    </method>
    <method name="Move">
      <arg type="t" direction="in" name="id"/>
      <arg type="i" direction="in" name="x"/><arg type="i" direction="in" name="y"/>
      <arg type="i" direction="in" name="width"/><arg type="i" direction="in" name="height"/>
      <arg type="s" direction="out" name="answer"/>
    </method>
    <signal name="Changed"/>
  </interface>
</node>`;

const PATH = '/com/quorvane/Zeppik/Windows';
const KINDS = [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.MODAL_DIALOG];

function listed() {
  const all = global.display.list_all_windows().filter(w => KINDS.includes(w.get_window_type()) && !w.is_override_redirect());
  // Bottom to top in stacking order: the list goes front to back.
  return global.display.sort_windows_by_stacking(all).reverse();
}

function x11Id(w) {
  if (w.get_client_type() !== Meta.WindowClientType.X11) return 0;
  const d = w.get_description() || '';
  return /^0x[0-9a-f]+$/i.test(d) ? parseInt(d, 16) : 0;
}

function byId(id) {
  return listed().find(w => String(w.get_id()) === String(id)) || null;
}

class Service {
  List() {
    return JSON.stringify(listed().map(w => {
      const r = w.get_frame_rect();
      const ws = w.get_workspace();
      return {
        id: String(w.get_id()), title: w.get_title() || '', app_id: w.get_gtk_application_id() || w.get_sandboxed_app_id() || '',
        wm_class: w.get_wm_class() || '', pid: w.get_pid(), x: r.x, y: r.y, width: r.width, height: r.height,
        workspace: ws ? String(ws.index()) : '', minimised: w.minimized, focused: w.has_focus(), x11: x11Id(w),
        on_screen: w.showing_on_its_workspace() && (w.is_on_all_workspaces() || ws === global.workspace_manager.get_active_workspace()),
      };
    }));
  }

  Act(id, action) {
    const w = byId(id);
    if (!w) return 'not found';
    const now = global.get_current_time();
    if (action === 'raise') {
      if (w.minimized) w.unminimize();
      w.activate(now);
    } else if (action === 'minimise') {
      if (!w.can_minimize()) return 'it cannot be minimised';
      w.minimize();
    } else if (action === 'close') {
      if (!w.can_close()) return 'it cannot be closed';
      w.delete(now);
    } else {
      return 'unknown action';
    }
    return 'done';
  }

  Move(id, x, y, width, height) {
    const w = byId(id);
    if (!w) return 'not found';
    if (w.get_maximized()) w.unmaximize(Meta.MaximizeFlags.BOTH);
    if (w.is_fullscreen()) w.unmake_fullscreen();
    if (width > 0 && height > 0) w.move_resize_frame(true, x, y, width, height);
    else w.move_frame(true, x, y);
    return 'moved';
  }
}

class Extension {
  enable() {
    this._impl = Gio.DBusExportedObject.wrapJSObject(IFACE, new Service());
    this._impl.export(Gio.DBus.session, PATH);
    this._pending = 0;
    this._watched = new Map();
    const display = global.display;
    this._displayIds = [
      display.connect('window-created', (_d, w) => { this._watch(w); this._changed(); }),
      display.connect('notify::focus-window', () => this._changed()),
      display.connect('restacked', () => this._changed()),
    ];
    this._workspaceId = global.workspace_manager.connect('active-workspace-changed', () => this._changed());
    for (const w of display.list_all_windows()) this._watch(w);
  }

  _watch(w) {
    if (this._watched.has(w)) return;
    const ids = ['position-changed', 'size-changed', 'notify::minimized', 'notify::title', 'workspace-changed']
      .map(s => w.connect(s, () => this._changed()));
    ids.push(w.connect('unmanaged', () => { this._unwatch(w); this._changed(); }));
    this._watched.set(w, ids);
  }

  _unwatch(w) {
    const ids = this._watched.get(w);
    if (!ids) return;
    for (const id of ids) w.disconnect(id);
    this._watched.delete(w);
  }

  // Changes come in bursts (a drag moves a window every frame): one signal per 100 ms at most.
  _changed() {
    if (this._pending) return;
    this._pending = GLib.timeout_add(GLib.PRIORITY_DEFAULT, 100, () => {
      this._pending = 0;
      if (this._impl) this._impl.emit_signal('Changed', null);
      return GLib.SOURCE_REMOVE;
    });
  }

  disable() {
    if (this._pending) GLib.source_remove(this._pending);
    this._pending = 0;
    for (const id of this._displayIds) global.display.disconnect(id);
    global.workspace_manager.disconnect(this._workspaceId);
    for (const w of [...this._watched.keys()]) this._unwatch(w);
    this._impl.unexport();
    this._impl = null;
  }
}

function init() {
  return new Extension();
}
