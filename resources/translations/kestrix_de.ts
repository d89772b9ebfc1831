<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TForm1</name>
    <message>
        <source>Kestrix Device Programming  V. 3.10</source>
        <translation>Kestrix Geräteprogrammierung  V. 3.10</translation>
    </message>
    <message>
        <source>Com Port</source>
        <translation>COM-Port</translation>
    </message>
    <message>
        <source>Fault in  Hrs</source>
        <translation>Fehler in h</translation>
    </message>
    <message>
        <source>Set to 0 to disable</source>
        <translation>0 schaltet es ab</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Closes Kestrix; it asks first when there are changes that were neither sent nor saved.</source>
        <translation>Schließt Kestrix; fragt vorher nach, wenn Änderungen weder gesendet noch gespeichert sind.</translation>
    </message>
    <message>
        <source>Load Data</source>
        <translation>Daten laden</translation>
    </message>
    <message>
        <source>Reads the whole programming of the unit into the window.</source>
        <translation>Liest die gesamte Programmierung des Geräts in das Fenster.</translation>
    </message>
    <message>
        <source>Send To Device</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Writes the programming shown in the window to the unit.</source>
        <translation>Schreibt die im Fenster gezeigte Programmierung in das Gerät.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Opens the help. F1 in a field opens help on that field.</source>
        <translation>Öffnet die Hilfe. F1 in einem Feld öffnet die Hilfe zu diesem Feld.</translation>
    </message>
    <message>
        <source>Open Table...</source>
        <translation>Öffnen...</translation>
    </message>
    <message>
        <source>Reads a table file into the window, in place of everything it holds.</source>
        <translation>Liest eine Tabellendatei in das Fenster und ersetzt alles, was es enthält.</translation>
    </message>
    <message>
        <source>Save Table...</source>
        <translation>Speichern...</translation>
    </message>
    <message>
        <source>Writes the programming of the window into a table file.</source>
        <translation>Schreibt die Programmierung des Fensters in eine Tabellendatei.</translation>
    </message>
    <message>
        <source>The serial port of the PC that the unit is connected to, 1 to 16. Up and Down step it.</source>
        <translation>Die serielle Schnittstelle des PCs, an der das Gerät hängt, 1 bis 16. Auf und Ab ändern sie schrittweise.</translation>
    </message>
    <message>
        <source>Com Port up-down</source>
        <translation>COM-Port auf/ab</translation>
    </message>
    <message>
        <source>Steps the Com Port number, 1 to 16.</source>
        <translation>Ändert die COM-Port-Nummer schrittweise, 1 bis 16.</translation>
    </message>
    <message>
        <source>Transmitter entry</source>
        <translation>Sendereintrag</translation>
    </message>
    <message>
        <source>The entry of the transmitter index shown; every change is kept at once.</source>
        <translation>Der Eintrag des gezeigten Senderindex; jede Änderung wird sofort übernommen.</translation>
    </message>
    <message>
        <source>Transmitter Index</source>
        <translation>Senderindex</translation>
    </message>
    <message>
        <source>Pager Capcode</source>
        <translation>Pager-Capcode</translation>
    </message>
    <message>
        <source>Text for Pager / Display</source>
        <translation>Text für Pager/Anzeige</translation>
    </message>
    <message>
        <source>Transmitter ID</source>
        <translation>Sender-ID</translation>
    </message>
    <message>
        <source>Selects the entry shown, 0 to 309. Up and Down step it.</source>
        <translation>Wählt den gezeigten Eintrag, 0 bis 309. Auf und Ab ändern ihn schrittweise.</translation>
    </message>
    <message>
        <source>Transmitter Index up-down</source>
        <translation>Senderindex auf/ab</translation>
    </message>
    <message>
        <source>Steps the transmitter index, 0 to 309.</source>
        <translation>Ändert den Senderindex schrittweise, 0 bis 309.</translation>
    </message>
    <message>
        <source>The message that the pager or display shows when this transmitter calls, up to 25 characters. Enter moves on to the next index.</source>
        <translation>Die Meldung, die Pager oder Anzeige zeigen, wenn dieser Sender ruft, bis zu 25 Zeichen. Eingabe geht zum nächsten Index.</translation>
    </message>
    <message>
        <source> Pulsing rate for the audio alert for this ID</source>
        <translation> Pulsrate des Tonalarms für diese ID</translation>
    </message>
    <message>
        <source>Pulsing rate for the audio alert for this ID</source>
        <translation>Pulsrate des Tonalarms für diese ID</translation>
    </message>
    <message>
        <source>How fast the audio alert of the unit pulses when this transmitter calls.</source>
        <translation>Wie schnell der Tonalarm des Geräts pulsiert, wenn dieser Sender ruft.</translation>
    </message>
    <message>
        <source>Slow Rate</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Routine calls; the rate of an entry that has none chosen yet.</source>
        <translation>Routinerufe; die Rate eines Eintrags, für den noch keine gewählt ist.</translation>
    </message>
    <message>
        <source>Medium Rate</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Calls that need attention soon.</source>
        <translation>Rufe, die bald Aufmerksamkeit brauchen.</translation>
    </message>
    <message>
        <source>Fast Rate</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>Urgent calls, such as pendants or emergency pulls.</source>
        <translation>Dringende Rufe, etwa von Umhängesendern oder Notrufzügen.</translation>
    </message>
    <message>
        <source>The capcode of the pager to call when this transmitter calls, up to 7 digits. Enter moves on to the text.</source>
        <translation>Der Capcode des Pagers, der gerufen wird, wenn dieser Sender ruft, bis zu 7 Ziffern. Eingabe geht zum Text.</translation>
    </message>
    <message>
        <source>Disable this ID</source>
        <translation>ID sperren</translation>
    </message>
    <message>
        <source>Sends this entry with its alert switched off.</source>
        <translation>Sendet diesen Eintrag mit abgeschaltetem Alarm.</translation>
    </message>
    <message>
        <source>The identity code of the transmitter that this index stands for, up to 8 digits. Enter moves on to the pager capcode.</source>
        <translation>Die Kennung des Senders, für den dieser Index steht, bis zu 8 Ziffern. Eingabe geht zum Pager-Capcode.</translation>
    </message>
    <message>
        <source>Pendant Transmitter</source>
        <translation>Umhängesender</translation>
    </message>
    <message>
        <source>Marks this transmitter as a pendant; sent only to units of version 2.4 and up.</source>
        <translation>Kennzeichnet diesen Sender als Umhängesender; nur an Geräte ab Version 2.4 gesendet.</translation>
    </message>
    <message>
        <source>The fault time of the unit in whole hours, 0 to 30. Set to 0 to disable. Up and Down step it.</source>
        <translation>Die Störungszeit des Geräts in ganzen Stunden, 0 bis 30. 0 schaltet sie ab. Auf und Ab ändern sie schrittweise.</translation>
    </message>
    <message>
        <source>Fault in Hrs up-down</source>
        <translation>Fehler in h auf/ab</translation>
    </message>
    <message>
        <source>Steps the fault time, 0 to 30 hours.</source>
        <translation>Ändert die Störungszeit schrittweise, 0 bis 30 Stunden.</translation>
    </message>
    <message>
        <source>Pager Escalation Capcodes</source>
        <translation>Pager-Eskalations-Capcodes</translation>
    </message>
    <message>
        <source>The pagers called when a call is not answered.</source>
        <translation>Die Pager, die gerufen werden, wenn ein Ruf nicht beantwortet wird.</translation>
    </message>
    <message>
        <source>Level 1</source>
        <translation>Stufe 1</translation>
    </message>
    <message>
        <source>Level 2</source>
        <translation>Stufe 2</translation>
    </message>
    <message>
        <source>Pager Escalation Capcode Level 1</source>
        <translation>Pager-Eskalations-Capcode Stufe 1</translation>
    </message>
    <message>
        <source>The pager called first when a call is not answered, up to 7 digits; empty for none.</source>
        <translation>Der Pager, der zuerst gerufen wird, wenn ein Ruf nicht beantwortet wird, bis zu 7 Ziffern; leer für keinen.</translation>
    </message>
    <message>
        <source>Pager Escalation Capcode Level 2</source>
        <translation>Pager-Eskalations-Capcode Stufe 2</translation>
    </message>
    <message>
        <source>The pager called after Level 1 when a call is still not answered, up to 7 digits; empty for none.</source>
        <translation>Der Pager, der nach Stufe 1 gerufen wird, wenn ein Ruf weiter unbeantwortet bleibt, bis zu 7 Ziffern; leer für keinen.</translation>
    </message>
    <message>
        <source>Kestrix version
2.4 &amp;&amp; up</source>
        <translation>Kestrix-Vers.
2.4 &amp;&amp; neuer</translation>
    </message>
    <message>
        <source>Kestrix version 2.4 &amp; up</source>
        <translation>Kestrix-Version 2.4 &amp; neuer</translation>
    </message>
    <message>
        <source>Tick for units with firmware 2.4 or later, which know pendant transmitters.</source>
        <translation>Ankreuzen für Geräte mit Firmware 2.4 oder neuer, die Umhängesender kennen.</translation>
    </message>
    <message>
        <source>Progress and errors of loading, verifying and sending.</source>
        <translation>Fortschritt und Fehler beim Laden, Prüfen und Senden.</translation>
    </message>
</context>
<context>
    <name>kestrix::BindingState</name>
    <message>
        <source>%1 (missing)</source>
        <translation>%1 (fehlt)</translation>
    </message>
    <message>
        <source>%1 (no character device)</source>
        <translation>%1 (kein Zeichengerät)</translation>
    </message>
    <message>
        <source>%1, not plugged in now</source>
        <translation>%1, derzeit nicht eingesteckt</translation>
    </message>
    <message>
        <source>%1, ambiguous now: %2</source>
        <translation>%1, derzeit nicht eindeutig: %2</translation>
    </message>
    <message>
        <source>%1, now %2</source>
        <translation>%1, derzeit %2</translation>
    </message>
</context>
<context>
    <name>kestrix::CompareDialog</name>
    <message>
        <source>The window now matches %1.</source>
        <translation>Das Fenster stimmt jetzt mit %1 überein.</translation>
    </message>
    <message>
        <source>The window differs from %1 in %2.</source>
        <translation>Das Fenster weicht in %2 von %1 ab.</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>&amp;Take from file</source>
        <translation>&amp;Aus Datei übernehmen</translation>
    </message>
    <message>
        <source>Kestrix - Compare with %1</source>
        <translation>Kestrix - Vergleich mit %1</translation>
    </message>
    <message>
        <source>Differences from the file</source>
        <translation>Unterschiede zur Datei</translation>
    </message>
    <message>
        <source>Takes the file&apos;s values of the selected rows into the window, as one step that Ctrl+Z undoes (Alt+T).</source>
        <translation>Übernimmt die Werte der Datei in den gewählten Zeilen ins Fenster, als ein Schritt, den Strg+Z rückgängig macht (Alt+A).</translation>
    </message>
    <message>
        <source>Closes the list.</source>
        <translation>Schließt die Liste.</translation>
    </message>
    <message>
        <source> Each row: index, field, window value, file value. Select rows and press Take from file to take the file&apos;s values.</source>
        <translation> Jede Zeile: Index, Feld, Wert im Fenster, Wert in der Datei. Zeilen wählen und Aus Datei übernehmen drücken, um die Werte der Datei zu übernehmen.</translation>
    </message>
    <message>
        <source>The window matches %1.</source>
        <translation>Das Fenster stimmt mit %1 überein.</translation>
    </message>
</context>
<context>
    <name>kestrix::DifferencesDialog</name>
    <message>
        <source>The device differs from the window in %1.</source>
        <translation>Das Gerät weicht in %1 vom Fenster ab.</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Unterschiede</translation>
    </message>
    <message>
        <source>Closes the list.</source>
        <translation>Schließt die Liste.</translation>
    </message>
    <message>
        <source> Each row: index, field, window value, device value.</source>
        <translation> Jede Zeile: Index, Feld, Wert im Fenster, Wert im Gerät.</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>%1 entry</source>
        <translation>%1 Eintrag</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 Einträgen</translation>
    </message>
    <message>
        <source>The device matches the window.</source>
        <translation>Das Gerät stimmt mit dem Fenster überein.</translation>
    </message>
</context>
<context>
    <name>kestrix::EntryCells</name>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>a rate is Slow, Medium or Fast</source>
        <translation>eine Rate ist Langsam, Mittel oder Schnell</translation>
    </message>
    <message>
        <source>a tick is 1 (ticked) or 0 (not ticked)</source>
        <translation>ein Haken ist 1 (gesetzt) oder 0 (nicht gesetzt)</translation>
    </message>
    <message>
        <source>%1 takes at most %2 characters</source>
        <translation>%1 nimmt höchstens %2 Zeichen</translation>
    </message>
    <message>
        <source>%1 takes no control character, and character %2 is %3</source>
        <translation>%1 nimmt keine Steuerzeichen, und Zeichen %2 ist %3</translation>
    </message>
    <message>
        <source>the index is not changed</source>
        <translation>der Index wird nicht geändert</translation>
    </message>
    <message>
        <source>Index %1, column %2, value &quot;%3&quot;: %4.</source>
        <translation>Index %1, Spalte %2, Wert „%3“: %4.</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
</context>
<context>
    <name>kestrix::EntryEditor</name>
    <message>
        <source>This index is the XEP pendant</source>
        <translation>Dieser Index ist der XEP-Sender</translation>
    </message>
    <message>
        <source>This index is contact closure %1</source>
        <translation>Dieser Index ist Kontakteingang %1</translation>
    </message>
</context>
<context>
    <name>kestrix::EntryFields</name>
    <message>
        <source>Transmitter ID</source>
        <translation>Sender-ID</translation>
    </message>
    <message>
        <source>a transmitter ID</source>
        <translation>eine Sender-ID</translation>
    </message>
    <message>
        <source>Pager Capcode</source>
        <translation>Pager-Capcode</translation>
    </message>
    <message>
        <source>a pager capcode</source>
        <translation>ein Pager-Capcode</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>ein Text</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>a rate</source>
        <translation>eine Rate</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Gesperrt</translation>
    </message>
    <message>
        <source>a tick</source>
        <translation>ein Haken</translation>
    </message>
    <message>
        <source>Pendant</source>
        <translation>Umhängesender</translation>
    </message>
</context>
<context>
    <name>kestrix::EntryGridModel</name>
    <message>
        <source>ticked</source>
        <translation>gesetzt</translation>
    </message>
    <message>
        <source>not ticked</source>
        <translation>nicht gesetzt</translation>
    </message>
</context>
<context>
    <name>kestrix::EntryGridWindow</name>
    <message>
        <source>No entry holds &quot;%1&quot;</source>
        <translation>Kein Eintrag enthält „%1“</translation>
    </message>
    <message>
        <source>Only entries in use</source>
        <translation>Nur belegte Einträge</translation>
    </message>
    <message>
        <source>Kestrix - All entries</source>
        <translation>Kestrix - Alle Einträge</translation>
    </message>
    <message>
        <source>All entries</source>
        <translation>Alle Einträge</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>An index, a transmitter ID, a capcode or a text to find</source>
        <translation>Ein Index, eine Sender-ID, ein Capcode oder ein Text zum Suchen</translation>
    </message>
    <message>
        <source>Index, ID, capcode or text</source>
        <translation>Index, ID, Capcode oder Text</translation>
    </message>
    <message>
        <source>Find result</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Find the previous entry (Shift+F3)</source>
        <translation>Den vorigen Eintrag suchen (Umschalt+F3)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Find the next entry (F3)</source>
        <translation>Den nächsten Eintrag suchen (F3)</translation>
    </message>
    <message>
        <source>Compare with file...</source>
        <translation>Mit Datei vergleichen...</translation>
    </message>
    <message>
        <source>Lists where the table differs from a table file or a backup, and takes the file&apos;s values of the rows you choose</source>
        <translation>Listet auf, wo die Tabelle von einer Tabellendatei oder Sicherung abweicht, und übernimmt die Werte der Datei in den gewählten Zeilen</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Verlauf...</translation>
    </message>
    <message>
        <source>Lists every load, send, verify, open and save with its outcome and changes</source>
        <translation>Listet jedes Laden, Senden, Prüfen, Öffnen und Speichern mit Ergebnis und Änderungen auf</translation>
    </message>
    <message>
        <source>Nothing was pasted: </source>
        <translation>Nichts wurde eingefügt: </translation>
    </message>
    <message>
        <source>%1 rows do not fit into the %2 indices from index %3 down</source>
        <translation>%1 Zeilen passen nicht in die %2 Indizes ab Index %3 abwärts</translation>
    </message>
    <message>
        <source>line %1 has %2 cells, more than the %3 columns from %4 on</source>
        <translation>Zeile %1 hat %2 Zellen, mehr als die %3 Spalten ab %4</translation>
    </message>
    <message>
        <source>Nothing was filled: </source>
        <translation>Nichts wurde gefüllt: </translation>
    </message>
    <message>
        <source>Nothing was cleared: </source>
        <translation>Nichts wurde geleert: </translation>
    </message>
    <message>
        <source>Save report as PDF...</source>
        <translation>Bericht als PDF...</translation>
    </message>
    <message>
        <source>Writes the table&apos;s commissioning report, with the unit&apos;s history, as a PDF to print and sign</source>
        <translation>Schreibt das Inbetriebnahmeprotokoll der Tabelle mit dem Verlauf der Einheit als PDF zum Drucken und Unterschreiben</translation>
    </message>
    <message>
        <source>Table...</source>
        <translation>Tabelle...</translation>
    </message>
    <message>
        <source>Opens every entry in a grid beside the window, with copy and paste, fills, undo and find.</source>
        <translation>Öffnet alle Einträge in einem Raster neben dem Fenster, mit Kopieren und Einfügen, Füllen, Rückgängig und Suchen.</translation>
    </message>
</context>
<context>
    <name>kestrix::ErrorBox</name>
    <message>
        <source>Closes the message.</source>
        <translation>Schließt die Meldung.</translation>
    </message>
</context>
<context>
    <name>kestrix::HelpWindow</name>
    <message>
        <source>Kestrix Device Programming</source>
        <translation>Kestrix Geräteprogrammierung</translation>
    </message>
    <message>
        <source>Load Data</source>
        <translation>Daten laden</translation>
    </message>
    <message>
        <source>Send To Device</source>
        <translation>An Gerät senden</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Transmitter index</source>
        <translation>Senderindex</translation>
    </message>
    <message>
        <source>Pager capcode and transmitter ID</source>
        <translation>Pager-Capcode und Sender-ID</translation>
    </message>
    <message>
        <source>Text for pager or display</source>
        <translation>Text für Pager oder Anzeige</translation>
    </message>
    <message>
        <source>Pulsing rate</source>
        <translation>Pulsrate</translation>
    </message>
    <message>
        <source>Fault time</source>
        <translation>Störungszeit</translation>
    </message>
    <message>
        <source>Pager escalation capcodes</source>
        <translation>Pager-Eskalations-Capcodes</translation>
    </message>
    <message>
        <source>Table files</source>
        <translation>Tabellendateien</translation>
    </message>
    <message>
        <source>All entries</source>
        <translation>Alle Einträge</translation>
    </message>
    <message>
        <source>Compare with a file</source>
        <translation>Mit einer Datei vergleichen</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Sicherungen</translation>
    </message>
    <message>
        <source>Traces</source>
        <translation>Protokolle</translation>
    </message>
    <message>
        <source>Kestrix Help</source>
        <translation>Kestrix-Hilfe</translation>
    </message>
    <message>
        <source>The help pages. Tab moves to the next link, Enter follows it, Alt+Left goes back, Esc closes the help.</source>
        <translation>Die Hilfeseiten. Tab geht zum nächsten Link, Eingabe folgt ihm, Alt+Links geht zurück, Esc schließt die Hilfe.</translation>
    </message>
    <message>
        <source>Help contents</source>
        <translation>Inhalt der Hilfe</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Hilfeseite</translation>
    </message>
    <message>
        <source>Commissioning report</source>
        <translation>Inbetriebnahmeprotokoll</translation>
    </message>
    <message>
        <source>Serial ports and adapters</source>
        <translation>Serielle Schnittstellen und Adapter</translation>
    </message>
    <message>
        <source>The programming history</source>
        <translation>Der Programmierverlauf</translation>
    </message>
</context>
<context>
    <name>kestrix::HistoryModel</name>
    <message>
        <source>%1 received</source>
        <translation>%1 empfangen</translation>
    </message>
    <message>
        <source>%1 sent</source>
        <translation>%1 gesendet</translation>
    </message>
    <message>
        <source>%1 accepted</source>
        <translation>%1 angenommen</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Standort</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Bediener</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Datensätze</translation>
    </message>
    <message>
        <source>The last line holds no record (a write was cut short) and is skipped.</source>
        <translation>Die letzte Zeile enthält keinen Eintrag (ein Schreibvorgang wurde abgebrochen) und wird übersprungen.</translation>
    </message>
    <message>
        <source>1 line holding no record is skipped.</source>
        <translation>1 Zeile ohne Eintrag wird übersprungen.</translation>
    </message>
    <message>
        <source>%1 lines holding no record are skipped.</source>
        <translation>%1 Zeilen ohne Eintrag werden übersprungen.</translation>
    </message>
    <message>
        <source>The rest of the history cannot be read: %1</source>
        <translation>Der Rest des Verlaufs kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>(cannot be read again)</source>
        <translation>(nicht erneut lesbar)</translation>
    </message>
    <message>
        <source>success</source>
        <translation>Erfolg</translation>
    </message>
    <message>
        <source>port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>usage</source>
        <translation>Aufruf</translation>
    </message>
    <message>
        <source>unexpected</source>
        <translation>unerwartet</translation>
    </message>
</context>
<context>
    <name>kestrix::HistoryRecorder</name>
    <message>
        <source>%1 not written: %2</source>
        <translation>%1 nicht geschrieben: %2</translation>
    </message>
    <message>
        <source>History warning</source>
        <translation>Verlaufswarnung</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Techniker</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Unit image</source>
        <translation>Abbild der Einheit</translation>
    </message>
</context>
<context>
    <name>kestrix::HistoryWindow</name>
    <message>
        <source>Export History</source>
        <translation>Verlauf exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV-Dateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Since</source>
        <translation>Seit</translation>
    </message>
    <message>
        <source>YYYY-MM-DD[THH:MM]</source>
        <translation>JJJJ-MM-TT[THH:MM]</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Com number or path</source>
        <translation>COM-Nummer oder Pfad</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Part of the unit label</source>
        <translation>Teil der Einheitenbezeichnung</translation>
    </message>
    <message>
        <source>Kestrix - History</source>
        <translation>Kestrix - Verlauf</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>History records</source>
        <translation>Verlaufseinträge</translation>
    </message>
    <message>
        <source>Changes of the selected record</source>
        <translation>Änderungen des gewählten Eintrags</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Any action</source>
        <translation>Jede Aktion</translation>
    </message>
    <message>
        <source>History note</source>
        <translation>Verlaufshinweis</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtern</translation>
    </message>
    <message>
        <source>Shows the records the fields describe</source>
        <translation>Zeigt die Einträge, die die Felder beschreiben</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>CSV exportieren...</translation>
    </message>
    <message>
        <source>Saves the records shown as a CSV file</source>
        <translation>Speichert die gezeigten Einträge als CSV-Datei</translation>
    </message>
    <message>
        <source>&amp;Since:</source>
        <translation>&amp;Seit:</translation>
    </message>
    <message>
        <source>&amp;Until:</source>
        <translation>&amp;Bis:</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>U&amp;nit:</source>
        <translation>Ei&amp;nheit:</translation>
    </message>
    <message>
        <source>&amp;Action:</source>
        <translation>&amp;Aktion:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no date (YYYY-MM-DD, optionally with a time THH:MM)</source>
        <translation>„%1“ ist kein Datum (JJJJ-MM-TT, wahlweise mit einer Uhrzeit THH:MM)</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>Der Verlauf kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Could not export the history to %1: %2</source>
        <translation>Der Verlauf konnte nicht nach %1 exportiert werden: %2</translation>
    </message>
    <message>
        <source>Could not export the history: %1</source>
        <translation>Der Verlauf konnte nicht exportiert werden: %1</translation>
    </message>
    <message>
        <source>Details of the selected record</source>
        <translation>Details des gewählten Eintrags</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Statustext: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Fehler: %1</translation>
    </message>
</context>
<context>
    <name>kestrix::IndexNames</name>
    <message>
        <source>%1 XEP pendant</source>
        <translation>%1 XEP-Sender</translation>
    </message>
    <message>
        <source>%1 Contact closure %2</source>
        <translation>%1 Kontakteingang %2</translation>
    </message>
</context>
<context>
    <name>kestrix::LanguageChoice</name>
    <message>
        <source>The language was not kept: %1</source>
        <translation>Die Sprache wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>Systemsprache</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Sprache:</translation>
    </message>
    <message>
        <source>Takes effect at the next start.</source>
        <translation>Gilt ab dem nächsten Start.</translation>
    </message>
</context>
<context>
    <name>kestrix::OpenFailure</name>
    <message>
        <source>Cannot open serial port: Error %1 %2</source>
        <translation>Serielle Schnittstelle kann nicht geöffnet werden: Fehler %1 %2</translation>
    </message>
    <message>
        <source>Cannot open network port %1: %2</source>
        <translation>Netzwerk-Port %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Schnittstelle: %1</translation>
    </message>
    <message>
        <source>Your user may not use this port: add it to the port&apos;s group (usually dialout) with &quot;sudo usermod -aG dialout $USER&quot;, then log out and in again.</source>
        <translation>Ihr Benutzer darf diese Schnittstelle nicht benutzen: nehmen Sie ihn mit „sudo usermod -aG dialout $USER“ in die Gruppe der Schnittstelle auf (meist dialout), dann ab- und wieder anmelden.</translation>
    </message>
    <message>
        <source>No program that this user can see holds the port: a program that ended without releasing it (killed, for one) left it locked.</source>
        <translation>Kein für diesen Benutzer sichtbares Programm hält die Schnittstelle: ein Programm, das endete, ohne sie freizugeben (etwa abgebrochen), hat sie gesperrt hinterlassen.</translation>
    </message>
    <message>
        <source>The lock lasts while the other end of this pseudo-terminal is open, held by %1: restart that program, or open the port once as root (with kestrix-cli), which clears the lock.</source>
        <translation>Die Sperre bleibt, solange das andere Ende dieses Pseudo-Terminals offen ist, gehalten von %1: starten Sie dieses Programm neu oder öffnen Sie die Schnittstelle einmal als root (mit kestrix-cli), was die Sperre aufhebt.</translation>
    </message>
    <message>
        <source>Unplug the adapter and plug it in again, or open the port once as root (with kestrix-cli), which clears the lock.</source>
        <translation>Ziehen Sie den Adapter ab und stecken Sie ihn wieder ein, oder öffnen Sie die Schnittstelle einmal als root (mit kestrix-cli), was die Sperre aufhebt.</translation>
    </message>
    <message>
        <source>The other end of this pseudo-terminal is held by %1, which does not stop an open.</source>
        <translation>Das andere Ende dieses Pseudo-Terminals hält %1, was ein Öffnen nicht verhindert.</translation>
    </message>
    <message>
        <source>Another program holds the port: close it (another terminal program, a modem manager, or another Kestrix) and try again.</source>
        <translation>Ein anderes Programm hält die Schnittstelle: schließen Sie es (ein anderes Terminalprogramm, einen Modem-Manager oder ein weiteres Kestrix) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Windows refused access to the port: it may be held by another program, or the adapter&apos;s driver may need to be reinstalled.</source>
        <translation>Windows verweigert den Zugriff auf die Schnittstelle: ein anderes Programm hält sie vielleicht, oder der Treiber des Adapters muss neu installiert werden.</translation>
    </message>
    <message>
        <source>Another program holds the port: %1. Close it and try again.</source>
        <translation>Ein anderes Programm hält die Schnittstelle: %1. Schließen Sie es und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>No serial adapter is plugged in: plug the adapter in and try again.</source>
        <translation>Kein serieller Adapter ist eingesteckt: stecken Sie den Adapter ein und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>No port by that name. The serial ports present:</source>
        <translation>Keine Schnittstelle dieses Namens. Die vorhandenen seriellen Schnittstellen:</translation>
    </message>
    <message>
        <source>The serial ports present:</source>
        <translation>Die vorhandenen seriellen Schnittstellen:</translation>
    </message>
    <message>
        <source>Bind the Com Port number to one of them with the Port... button or kestrix-cli ports bind.</source>
        <translation>Verknüpfen Sie die COM-Port-Nummer mit einer davon über die Schaltfläche Port... oder mit kestrix-cli ports bind.</translation>
    </message>
    <message>
        <source>The adapter %1 is not plugged in: plug it in and try again.</source>
        <translation>Der Adapter %1 ist nicht eingesteckt: stecken Sie ihn ein und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The adapter %1 is ambiguous: each of these ports matches it:</source>
        <translation>Der Adapter %1 ist nicht eindeutig: jede dieser Schnittstellen passt zu ihm:</translation>
    </message>
    <message>
        <source>Bind the Com Port number to the path of one of them instead.</source>
        <translation>Verknüpfen Sie die COM-Port-Nummer stattdessen mit dem Pfad einer davon.</translation>
    </message>
</context>
<context>
    <name>kestrix::PastedTitles</name>
    <message>
        <source>the first line (%1) reads as column titles, but not every one of them is known. Give it the grid&apos;s titles (%2) or a table file&apos;s (%3), or paste without a line of titles.</source>
        <translation>die erste Zeile (%1) sieht nach Spaltentiteln aus, aber nicht jeder davon ist bekannt. Geben Sie ihr die Titel des Rasters (%2) oder die einer Tabellendatei (%3), oder fügen Sie ohne Titelzeile ein.</translation>
    </message>
</context>
<context>
    <name>kestrix::PortDialog</name>
    <message>
        <source>Choose the port for Com Port %1: select it and press Enter, or use &quot;Find my adapter&quot;.</source>
        <translation>Wählen Sie die Schnittstelle für COM-Port %1: markieren und Eingabe drücken, oder „Adapter finden“ benutzen.</translation>
    </message>
    <message>
        <source>Warning: </source>
        <translation>Warnung: </translation>
    </message>
    <message>
        <source>Port for Com Port %1</source>
        <translation>Schnittstelle für COM-Port %1</translation>
    </message>
    <message>
        <source>Bindings file warnings</source>
        <translation>Warnungen der Zuordnungsdatei</translation>
    </message>
    <message>
        <source>Serial ports</source>
        <translation>Serielle Schnittstellen</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>What it is</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Com Port</source>
        <translation>COM-Port</translation>
    </message>
    <message>
        <source>Bind to Com Port %1</source>
        <translation>Mit COM-Port %1 verknüpfen</translation>
    </message>
    <message>
        <source>Binds Com Port %1 to the selected port and closes.</source>
        <translation>Verknüpft COM-Port %1 mit der gewählten Schnittstelle und schließt.</translation>
    </message>
    <message>
        <source>Find my adapter</source>
        <translation>Adapter finden</translation>
    </message>
    <message>
        <source>Watches the ports while you unplug the adapter and plug it in again, then selects the port that came back.</source>
        <translation>Beobachtet die Schnittstellen, während Sie den Adapter abziehen und wieder einstecken, und wählt dann die wiedergekehrte Schnittstelle.</translation>
    </message>
    <message>
        <source>Closes without binding.</source>
        <translation>Schließt ohne Verknüpfung.</translation>
    </message>
    <message>
        <source>No serial adapter is plugged in: plug it in and use &quot;Find my adapter&quot;.</source>
        <translation>Kein serieller Adapter ist eingesteckt: stecken Sie ihn ein und benutzen Sie „Adapter finden“.</translation>
    </message>
    <message>
        <source>Unplug the adapter now, then plug it in again.</source>
        <translation>Ziehen Sie den Adapter jetzt ab und stecken Sie ihn dann wieder ein.</translation>
    </message>
    <message>
        <source> went away. Now plug the adapter in again.</source>
        <translation> ist verschwunden. Stecken Sie den Adapter jetzt wieder ein.</translation>
    </message>
    <message>
        <source>Your adapter is %1. Press Enter to bind Com Port %2 to it.</source>
        <translation>Ihr Adapter ist %1. Drücken Sie Eingabe, um COM-Port %2 damit zu verknüpfen.</translation>
    </message>
    <message>
        <source>Or a port server&apos;s &amp;address:</source>
        <translation>Oder &amp;Adresse eines Portservers:</translation>
    </message>
    <message>
        <source>rfc2217://HOST:PORT or socket://HOST:PORT</source>
        <translation>rfc2217://HOST:PORT oder socket://HOST:PORT</translation>
    </message>
    <message>
        <source>Port server address</source>
        <translation>Adresse des Portservers</translation>
    </message>
    <message>
        <source>A serial port on the network: rfc2217://HOST:PORT for a server that sets the line, socket://HOST:PORT for raw TCP. Enter binds it.</source>
        <translation>Eine serielle Schnittstelle im Netz: rfc2217://HOST:PORT für einen Server, der die Leitung einstellt, socket://HOST:PORT für reines TCP. Enter verknüpft sie.</translation>
    </message>
    <message>
        <source>Bind to address</source>
        <translation>Mit Adresse verknüpfen</translation>
    </message>
    <message>
        <source>Binds Com Port %1 to the address and closes.</source>
        <translation>Verknüpft COM-Port %1 mit der Adresse und schließt.</translation>
    </message>
    <message>
        <source>Type the address: </source>
        <translation>Geben Sie die Adresse ein: </translation>
    </message>
    <message>
        <source>The address </source>
        <translation>Die Adresse </translation>
    </message>
    <message>
        <source>Port...</source>
        <translation>Port...</translation>
    </message>
    <message>
        <source>Binds the Com Port number to one of the serial ports present, or to a port server&apos;s address.</source>
        <translation>Verknüpft die COM-Port-Nummer mit einer der vorhandenen seriellen Schnittstellen oder der Adresse eines Portservers.</translation>
    </message>
    <message>
        <source>No Com Port number is bound: Com Port N opens %1.</source>
        <translation>Keine COM-Port-Nummer ist gebunden: COM-Port N öffnet %1.</translation>
    </message>
    <message>
        <source>Each port present with what it is, the path to open it by and its Com Port numbers.</source>
        <translation>Jede vorhandene Schnittstelle mit ihrer Art, dem Pfad, über den sie zu öffnen ist, und ihren COM-Port-Nummern.</translation>
    </message>
    <message>
        <source>Path to use</source>
        <translation>Zu öffnender Pfad</translation>
    </message>
    <message>
        <source>Bound Com Port numbers</source>
        <translation>Gebundene COM-Port-Nummern</translation>
    </message>
    <message>
        <source>Each Com Port number that is bound, with what it is bound to and what it opens now, whether a port above or not (a link, a pseudo-terminal, a network address).</source>
        <translation>Jede gebundene COM-Port-Nummer mit dem, woran sie gebunden ist, und dem, was sie derzeit öffnet, ob eine Schnittstelle der Liste darüber oder nicht (ein Link, ein Pseudo-Terminal, eine Netzwerkadresse).</translation>
    </message>
    <message>
        <source>Bound to</source>
        <translation>Gebunden an</translation>
    </message>
    <message>
        <source>Bound Com Port numbers:</source>
        <translation>Gebundene COM-Port-Nummern:</translation>
    </message>
</context>
<context>
    <name>kestrix::ReportDialog</name>
    <message>
        <source>The report was not written: the programming history cannot be read.
%1</source>
        <translation>Der Bericht wurde nicht geschrieben: Der Programmierverlauf kann nicht gelesen werden.
%1</translation>
    </message>
    <message>
        <source>Kestrix - Save report as PDF</source>
        <translation>Kestrix - Bericht als PDF speichern</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Letter (US)</translation>
    </message>
    <message>
        <source>&amp;Site:</source>
        <translation>&amp;Standort:</translation>
    </message>
    <message>
        <source>&amp;Unit:</source>
        <translation>&amp;Einheit:</translation>
    </message>
    <message>
        <source>&amp;Technician:</source>
        <translation>&amp;Techniker:</translation>
    </message>
    <message>
        <source>&amp;Paper:</source>
        <translation>&amp;Papier:</translation>
    </message>
    <message>
        <source>The report was not written.
%1</source>
        <translation>Der Bericht wurde nicht geschrieben.
%1</translation>
    </message>
</context>
<context>
    <name>kestrix::SendWarnings</name>
    <message>
        <source>These values go out to the device as something other than they read:

</source>
        <translation>Diese Werte gehen anders an das Gerät, als sie lauten:

</translation>
    </message>
    <message>
        <source>
... and %1 more (Show Details...)</source>
        <translation>
... und %1 weitere (Details einblenden...)</translation>
    </message>
    <message>
        <source>Send To Device anyway?</source>
        <translation>Trotzdem an das Gerät senden?</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Sends the table with the values listed as they go out.</source>
        <translation>Sendet die Tabelle mit den aufgelisteten Werten so, wie sie hinausgehen.</translation>
    </message>
    <message>
        <source>Sends nothing.</source>
        <translation>Sendet nichts.</translation>
    </message>
</context>
<context>
    <name>kestrix::TableFile</name>
    <message>
        <source>a quote stands inside a field that is not quoted</source>
        <translation>ein Anführungszeichen steht in einem Feld ohne Anführungszeichen</translation>
    </message>
    <message>
        <source>a quoted field is never closed</source>
        <translation>ein Feld in Anführungszeichen wird nie geschlossen</translation>
    </message>
    <message>
        <source>characters follow the closing quote of a field</source>
        <translation>auf das schließende Anführungszeichen eines Feldes folgen Zeichen</translation>
    </message>
    <message>
        <source>the fault time %1 is not a whole number of hours</source>
        <translation>die Störungszeit %1 ist keine ganze Zahl von Stunden</translation>
    </message>
    <message>
        <source>the %1 capcode %2 is longer than 7 characters</source>
        <translation>der Capcode %1 %2 ist länger als 7 Zeichen</translation>
    </message>
    <message>
        <source>the %1 capcode %2 is not a number</source>
        <translation>der Capcode %1 %2 ist keine Zahl</translation>
    </message>
    <message>
        <source>the row is separated by semicolons but the header row by commas; a table file takes one separator throughout</source>
        <translation>die Zeile ist durch Semikolons getrennt, die Kopfzeile aber durch Kommas; eine Tabellendatei nimmt durchgehend ein Trennzeichen</translation>
    </message>
    <message>
        <source>the row is separated by commas but the header row by semicolons; a table file takes one separator throughout</source>
        <translation>die Zeile ist durch Kommas getrennt, die Kopfzeile aber durch Semikolons; eine Tabellendatei nimmt durchgehend ein Trennzeichen</translation>
    </message>
    <message>
        <source>the %1 label %2</source>
        <translation>die Bezeichnung %1: %2</translation>
    </message>
    <message>
        <source>the file has no settings section (a row &quot;setting,value&quot;)</source>
        <translation>die Datei hat keinen Abschnitt der Einstellungen (eine Zeile „setting,value“)</translation>
    </message>
    <message>
        <source>the first line is not the header &quot;index,transmitter id,capcode,text,rate,disabled,pendant&quot;</source>
        <translation>die erste Zeile ist nicht die Kopfzeile „index,transmitter id,capcode,text,rate,disabled,pendant“</translation>
    </message>
    <message>
        <source>the row has more than %1 fields</source>
        <translation>die Zeile hat mehr als %1 Felder</translation>
    </message>
    <message>
        <source>the index %1 is not a number from 0 to 309</source>
        <translation>der Index %1 ist keine Zahl von 0 bis 309</translation>
    </message>
    <message>
        <source>index %1 appears a second time (first on line %2)</source>
        <translation>Index %1 kommt ein zweites Mal vor (zuerst in Zeile %2)</translation>
    </message>
    <message>
        <source>the %1 is not valid UTF-8</source>
        <translation>das Feld %1 ist kein gültiges UTF-8</translation>
    </message>
    <message>
        <source>the %1 %2 holds %3 (character %4), which a table text in Windows-1252 cannot hold</source>
        <translation>das Feld %1 %2 enthält %3 (Zeichen %4), das ein Tabellentext in Windows-1252 nicht aufnehmen kann</translation>
    </message>
    <message>
        <source>the %1 %2 is longer than %3 characters</source>
        <translation>das Feld %1 %2 ist länger als %3 Zeichen</translation>
    </message>
    <message>
        <source>the rate %1 is neither slow, medium, fast, none nor a rate code</source>
        <translation>die Rate %1 ist weder slow, medium, fast, none noch ein Ratencode</translation>
    </message>
    <message>
        <source>the %1 flag %2 is neither 0 nor 1</source>
        <translation>der Haken %1 %2 ist weder 0 noch 1</translation>
    </message>
    <message>
        <source>a settings row holds a name and a value</source>
        <translation>eine Zeile der Einstellungen enthält einen Namen und einen Wert</translation>
    </message>
    <message>
        <source>%1 is not a setting</source>
        <translation>%1 ist keine Einstellung</translation>
    </message>
    <message>
        <source>the setting %1 is given a second time</source>
        <translation>die Einstellung %1 ist ein zweites Mal angegeben</translation>
    </message>
    <message>
        <source>a labels row holds a name and a value</source>
        <translation>eine Zeile der Bezeichnungen enthält einen Namen und einen Wert</translation>
    </message>
    <message>
        <source>%1 is not a label (site or unit)</source>
        <translation>%1 ist keine Bezeichnung (site oder unit)</translation>
    </message>
    <message>
        <source>the label %1 is given a second time</source>
        <translation>die Bezeichnung %1 ist ein zweites Mal angegeben</translation>
    </message>
    <message>
        <source>the setting &quot;%1&quot; is missing</source>
        <translation>die Einstellung „%1“ fehlt</translation>
    </message>
</context>
<context>
    <name>kestrix::TableFiles</name>
    <message>
        <source>Table files (*.csv);;All files (*)</source>
        <translation>Tabellendateien (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Could not write the backup of the loaded data to %1: %2</source>
        <translation>Die Sicherung der geladenen Daten konnte nicht nach %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Open Table</source>
        <translation>Tabelle öffnen</translation>
    </message>
    <message>
        <source>Compare with File</source>
        <translation>Mit Datei vergleichen</translation>
    </message>
    <message>
        <source>Save Table</source>
        <translation>Tabelle speichern</translation>
    </message>
    <message>
        <source>Could not compare with %1: %2</source>
        <translation>Vergleich mit %1 nicht möglich: %2</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>%1 konnte nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 was not compared: line %2: %3</source>
        <translation>%1 wurde nicht verglichen: Zeile %2: %3</translation>
    </message>
    <message>
        <source>%1 was not opened: line %2: %3</source>
        <translation>%1 wurde nicht geöffnet: Zeile %2: %3</translation>
    </message>
    <message>
        <source>PDF files (*.pdf);;All files (*)</source>
        <translation>PDF-Dateien (*.pdf);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Save report as PDF</source>
        <translation>Bericht als PDF speichern</translation>
    </message>
</context>
<context>
    <name>kestrix::TransferDetail</name>
    <message>
        <source>the device rejected the record of index %1</source>
        <translation>das Gerät hat den Eintrag des Index %1 abgelehnt</translation>
    </message>
    <message>
        <source>the device did not answer the record of index %1</source>
        <translation>das Gerät hat auf den Eintrag des Index %1 nicht geantwortet</translation>
    </message>
    <message>
        <source>line lost at the record of index %1</source>
        <translation>Verbindung verloren beim Eintrag des Index %1</translation>
    </message>
    <message>
        <source>the device&apos;s data arrived whole</source>
        <translation>die Daten des Geräts sind vollständig angekommen</translation>
    </message>
    <message>
        <source>line lost during the download</source>
        <translation>Verbindung während des Ladens verloren</translation>
    </message>
    <message>
        <source>the device fell silent during the download</source>
        <translation>das Gerät ist während des Ladens verstummt</translation>
    </message>
    <message>
        <source>the device aborted the download</source>
        <translation>das Gerät hat das Laden abgebrochen</translation>
    </message>
    <message>
        <source>the device&apos;s data did not arrive whole</source>
        <translation>die Daten des Geräts sind nicht vollständig angekommen</translation>
    </message>
    <message>
        <source>dropped %1 byte still arriving from an earlier transfer, until the line had been quiet for %2 ms</source>
        <translation>%1 Byte verworfen, das noch von einer früheren Übertragung ankam, bis die Leitung %2 ms still war</translation>
    </message>
    <message>
        <source>dropped %1 bytes still arriving from an earlier transfer, until the line had been quiet for %2 ms</source>
        <translation>%1 Bytes verworfen, die noch von einer früheren Übertragung ankamen, bis die Leitung %2 ms still war</translation>
    </message>
    <message>
        <source>dropped %1 byte still arriving from an earlier transfer, and the line did not fall quiet within %2 s</source>
        <translation>%1 Byte verworfen, das noch von einer früheren Übertragung ankam, und die Leitung wurde innerhalb von %2 s nicht still</translation>
    </message>
    <message>
        <source>dropped %1 bytes still arriving from an earlier transfer, and the line did not fall quiet within %2 s</source>
        <translation>%1 Bytes verworfen, die noch von einer früheren Übertragung ankamen, und die Leitung wurde innerhalb von %2 s nicht still</translation>
    </message>
    <message>
        <source>line lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <source>the line never fell quiet: something keeps sending on it</source>
        <translation>die Leitung wurde nie still: etwas sendet ständig auf ihr</translation>
    </message>
    <message>
        <source>no answer from a device</source>
        <translation>keine Antwort von einem Gerät</translation>
    </message>
    <message>
        <source>trying to connect to the device</source>
        <translation>Verbindung zum Gerät wird aufgebaut</translation>
    </message>
    <message>
        <source>connected to the device</source>
        <translation>mit dem Gerät verbunden</translation>
    </message>
    <message>
        <source>the device took the record of index %1</source>
        <translation>das Gerät hat den Eintrag des Index %1 übernommen</translation>
    </message>
    <message>
        <source>the settings record left the port</source>
        <translation>der Eintrag der Einstellungen hat die Schnittstelle verlassen</translation>
    </message>
    <message>
        <source>line lost while the settings were sent</source>
        <translation>Verbindung verloren, während die Einstellungen gesendet wurden</translation>
    </message>
    <message>
        <source>the send did not write index %1, which the unit&apos;s last image held; the unit may still hold it</source>
        <translation>das Senden hat Index %1 nicht geschrieben, den das letzte Abbild der Einheit enthielt; die Einheit kann ihn noch enthalten</translation>
    </message>
    <message>
        <source>the send did not write indices %1, which the unit&apos;s last image held; the unit may still hold them</source>
        <translation>das Senden hat die Indizes %1 nicht geschrieben, die das letzte Abbild der Einheit enthielt; die Einheit kann sie noch enthalten</translation>
    </message>
</context>
<context>
    <name>kestrix::TransferStatus</name>
    <message>
        <source>Device matches the window </source>
        <translation>Gerät stimmt mit dem Fenster überein </translation>
    </message>
    <message>
        <source>Device differs: %1 </source>
        <translation>Gerät weicht in %1 ab </translation>
    </message>
    <message>
        <source>Trying to connect to device </source>
        <translation>Verbindung zum Gerät wird aufgebaut </translation>
    </message>
    <message>
        <source>Connected to Device </source>
        <translation>Mit Gerät verbunden </translation>
    </message>
    <message>
        <source>Connected to device</source>
        <translation>Mit Gerät verbunden</translation>
    </message>
    <message>
        <source>Error communicating with device</source>
        <translation>Fehler in der Verbindung mit dem Gerät</translation>
    </message>
    <message>
        <source>Processed ID </source>
        <translation>Verarbeitet: ID </translation>
    </message>
    <message>
        <source>Error processing id </source>
        <translation>Fehler bei ID </translation>
    </message>
    <message>
        <source>Data received from Device </source>
        <translation>Daten vom Gerät empfangen </translation>
    </message>
    <message>
        <source>Error receiving data </source>
        <translation>Fehler beim Empfangen der Daten </translation>
    </message>
    <message>
        <source>Done Sending to Device </source>
        <translation>Senden an das Gerät abgeschlossen </translation>
    </message>
</context>
<context>
    <name>kestrix::UnitLabelsBar</name>
    <message>
        <source>Site</source>
        <translation>Standort</translation>
    </message>
    <message>
        <source>The site&apos;s name, kept in the table file and the history</source>
        <translation>Der Name des Standorts, in der Tabellendatei und im Verlauf festgehalten</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>The unit&apos;s name, kept in the table file and the history</source>
        <translation>Der Name der Einheit, in der Tabellendatei und im Verlauf festgehalten</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Techniker</translation>
    </message>
    <message>
        <source>Your name, kept in the history with every load, send, verify, open and save</source>
        <translation>Ihr Name, im Verlauf bei jedem Laden, Senden, Prüfen, Öffnen und Speichern festgehalten</translation>
    </message>
    <message>
        <source>S&amp;ite:</source>
        <translation>&amp;Standort:</translation>
    </message>
    <message>
        <source>&amp;Unit:</source>
        <translation>&amp;Einheit:</translation>
    </message>
    <message>
        <source>T&amp;echnician:</source>
        <translation>&amp;Techniker:</translation>
    </message>
    <message>
        <source>The site label %1</source>
        <translation>Die Standortbezeichnung %1</translation>
    </message>
    <message>
        <source>The unit label %1</source>
        <translation>Die Einheitenbezeichnung %1</translation>
    </message>
</context>
<context>
    <name>kestrix::UnsavedMark</name>
    <message>
        <source>Unsaved changes</source>
        <translation>Ungespeicherte Änderungen</translation>
    </message>
    <message>
        <source>The table has changes that were neither sent nor saved.</source>
        <translation>Die Tabelle hat Änderungen, die weder gesendet noch gespeichert wurden.</translation>
    </message>
</context>
<context>
    <name>kestrix::WindowAccess</name>
    <message>
        <source>%1 Shortcut %2.</source>
        <translation>%1 Tastenkürzel %2.</translation>
    </message>
    <message>
        <source>Transfer progress</source>
        <translation>Übertragungsfortschritt</translation>
    </message>
    <message>
        <source>The entries through so far of a load, a verify or a send.</source>
        <translation>Die bisher übertragenen Einträge eines Ladens, Prüfens oder Sendens.</translation>
    </message>
    <message>
        <source>Resize window</source>
        <translation>Fenstergröße ändern</translation>
    </message>
    <message>
        <source>Drag to make the window larger or smaller.</source>
        <translation>Ziehen, um das Fenster zu vergrößern oder zu verkleinern.</translation>
    </message>
</context>
<context>
    <name>kestrix::WindowClosing</name>
    <message>
        <source>Closes Kestrix; the changes are lost.</source>
        <translation>Schließt Kestrix; die Änderungen gehen verloren.</translation>
    </message>
    <message>
        <source>Keeps the window open with its changes.</source>
        <translation>Lässt das Fenster mit seinen Änderungen offen.</translation>
    </message>
    <message>
        <source>The table has changes that were neither sent nor saved.
Save them before closing?</source>
        <translation>Die Tabelle hat Änderungen, die weder gesendet noch gespeichert wurden.
Vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Saves the table in a file as Save Table... does, then closes Kestrix.</source>
        <translation>Speichert die Tabelle in einer Datei wie Speichern... und schließt dann Kestrix.</translation>
    </message>
</context>
<context>
    <name>kestrix::WindowTransfers</name>
    <message>
        <source>Verify...</source>
        <translation>Prüfen...</translation>
    </message>
    <message>
        <source>Reads the unit and lists where it differs from the window, which stays as it is.</source>
        <translation>Liest das Gerät und listet auf, wo es vom Fenster abweicht; das Fenster bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>; the entries that arrived are in the window, every other one as it was before the load</source>
        <translation>; die angekommenen Einträge stehen im Fenster, alle anderen wie vor dem Laden</translation>
    </message>
</context>
</TS>
