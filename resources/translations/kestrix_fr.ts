<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TForm1</name>
    <message>
        <source>Kestrix Device Programming  V. 3.10</source>
        <translation>Kestrix Programmation de l&apos;unité  V. 3.10</translation>
    </message>
    <message>
        <source>Com Port</source>
        <translation>Port COM</translation>
    </message>
    <message>
        <source>Fault in  Hrs</source>
        <translation>Défaut en h</translation>
    </message>
    <message>
        <source>Set to 0 to disable</source>
        <translation>0 pour désactiver</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Closes Kestrix; it asks first when there are changes that were neither sent nor saved.</source>
        <translation>Ferme Kestrix ; demande d&apos;abord s&apos;il reste des modifications ni envoyées ni enregistrées.</translation>
    </message>
    <message>
        <source>Load Data</source>
        <translation>Lire données</translation>
    </message>
    <message>
        <source>Reads the whole programming of the unit into the window.</source>
        <translation>Lit toute la programmation de l&apos;unité dans la fenêtre.</translation>
    </message>
    <message>
        <source>Send To Device</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Writes the programming shown in the window to the unit.</source>
        <translation>Écrit dans l&apos;unité la programmation affichée dans la fenêtre.</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Opens the help. F1 in a field opens help on that field.</source>
        <translation>Ouvre l&apos;aide. F1 dans un champ ouvre l&apos;aide de ce champ.</translation>
    </message>
    <message>
        <source>Open Table...</source>
        <translation>Ouvrir table...</translation>
    </message>
    <message>
        <source>Reads a table file into the window, in place of everything it holds.</source>
        <translation>Lit un fichier de table dans la fenêtre, à la place de tout son contenu.</translation>
    </message>
    <message>
        <source>Save Table...</source>
        <translation>Enregistrer...</translation>
    </message>
    <message>
        <source>Writes the programming of the window into a table file.</source>
        <translation>Écrit la programmation de la fenêtre dans un fichier de table.</translation>
    </message>
    <message>
        <source>The serial port of the PC that the unit is connected to, 1 to 16. Up and Down step it.</source>
        <translation>Le port série du PC auquel l&apos;unité est reliée, de 1 à 16. Haut et Bas le font varier.</translation>
    </message>
    <message>
        <source>Com Port up-down</source>
        <translation>Port COM haut/bas</translation>
    </message>
    <message>
        <source>Steps the Com Port number, 1 to 16.</source>
        <translation>Fait varier le numéro de port COM, de 1 à 16.</translation>
    </message>
    <message>
        <source>Transmitter entry</source>
        <translation>Entrée de l&apos;émetteur</translation>
    </message>
    <message>
        <source>The entry of the transmitter index shown; every change is kept at once.</source>
        <translation>L&apos;entrée de l&apos;index d&apos;émetteur affiché ; chaque modification est gardée aussitôt.</translation>
    </message>
    <message>
        <source>Transmitter Index</source>
        <translation>Index émetteur</translation>
    </message>
    <message>
        <source>Pager Capcode</source>
        <translation>Capcode pager</translation>
    </message>
    <message>
        <source>Text for Pager / Display</source>
        <translation>Texte pager / afficheur</translation>
    </message>
    <message>
        <source>Transmitter ID</source>
        <translation>ID émetteur</translation>
    </message>
    <message>
        <source>Selects the entry shown, 0 to 309. Up and Down step it.</source>
        <translation>Choisit l&apos;entrée affichée, de 0 à 309. Haut et Bas la font varier.</translation>
    </message>
    <message>
        <source>Transmitter Index up-down</source>
        <translation>Index émetteur haut/bas</translation>
    </message>
    <message>
        <source>Steps the transmitter index, 0 to 309.</source>
        <translation>Fait varier l&apos;index d&apos;émetteur, de 0 à 309.</translation>
    </message>
    <message>
        <source>The message that the pager or display shows when this transmitter calls, up to 25 characters. Enter moves on to the next index.</source>
        <translation>Le message qu&apos;affiche le pager ou l&apos;afficheur quand cet émetteur appelle, 25 caractères au plus. Entrée passe à l&apos;index suivant.</translation>
    </message>
    <message>
        <source> Pulsing rate for the audio alert for this ID</source>
        <translation> Rythme de l&apos;alarme sonore de cet ID</translation>
    </message>
    <message>
        <source>Pulsing rate for the audio alert for this ID</source>
        <translation>Rythme de l&apos;alarme sonore de cet ID</translation>
    </message>
    <message>
        <source>How fast the audio alert of the unit pulses when this transmitter calls.</source>
        <translation>La vitesse à laquelle l&apos;alarme sonore de l&apos;unité pulse quand cet émetteur appelle.</translation>
    </message>
    <message>
        <source>Slow Rate</source>
        <translation>Lent</translation>
    </message>
    <message>
        <source>Routine calls; the rate of an entry that has none chosen yet.</source>
        <translation>Appels de routine ; le rythme d&apos;une entrée qui n&apos;en a pas encore.</translation>
    </message>
    <message>
        <source>Medium Rate</source>
        <translation>Moyen</translation>
    </message>
    <message>
        <source>Calls that need attention soon.</source>
        <translation>Appels à traiter bientôt.</translation>
    </message>
    <message>
        <source>Fast Rate</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>Urgent calls, such as pendants or emergency pulls.</source>
        <translation>Appels urgents, comme les pendentifs ou les tirettes d&apos;urgence.</translation>
    </message>
    <message>
        <source>The capcode of the pager to call when this transmitter calls, up to 7 digits. Enter moves on to the text.</source>
        <translation>Le capcode du pager à appeler quand cet émetteur appelle, 7 chiffres au plus. Entrée passe au texte.</translation>
    </message>
    <message>
        <source>Disable this ID</source>
        <translation>Désactiver ID</translation>
    </message>
    <message>
        <source>Sends this entry with its alert switched off.</source>
        <translation>Envoie cette entrée avec son alarme coupée.</translation>
    </message>
    <message>
        <source>The identity code of the transmitter that this index stands for, up to 8 digits. Enter moves on to the pager capcode.</source>
        <translation>Le code d&apos;identité de l&apos;émetteur que représente cet index, 8 chiffres au plus. Entrée passe au capcode pager.</translation>
    </message>
    <message>
        <source>Pendant Transmitter</source>
        <translation>Émetteur pendentif</translation>
    </message>
    <message>
        <source>Marks this transmitter as a pendant; sent only to units of version 2.4 and up.</source>
        <translation>Marque cet émetteur comme pendentif ; envoyé seulement aux unités de version 2.4 et plus.</translation>
    </message>
    <message>
        <source>The fault time of the unit in whole hours, 0 to 30. Set to 0 to disable. Up and Down step it.</source>
        <translation>Le délai de défaut de l&apos;unité en heures entières, de 0 à 30. 0 le désactive. Haut et Bas le font varier.</translation>
    </message>
    <message>
        <source>Fault in Hrs up-down</source>
        <translation>Défaut en h haut/bas</translation>
    </message>
    <message>
        <source>Steps the fault time, 0 to 30 hours.</source>
        <translation>Fait varier le délai de défaut, de 0 à 30 heures.</translation>
    </message>
    <message>
        <source>Pager Escalation Capcodes</source>
        <translation>Capcodes d&apos;escalade pager</translation>
    </message>
    <message>
        <source>The pagers called when a call is not answered.</source>
        <translation>Les pagers appelés quand un appel reste sans réponse.</translation>
    </message>
    <message>
        <source>Level 1</source>
        <translation>Niv. 1</translation>
    </message>
    <message>
        <source>Level 2</source>
        <translation>Niv. 2</translation>
    </message>
    <message>
        <source>Pager Escalation Capcode Level 1</source>
        <translation>Capcode d&apos;escalade pager niveau 1</translation>
    </message>
    <message>
        <source>The pager called first when a call is not answered, up to 7 digits; empty for none.</source>
        <translation>Le pager appelé en premier quand un appel reste sans réponse, 7 chiffres au plus ; vide pour aucun.</translation>
    </message>
    <message>
        <source>Pager Escalation Capcode Level 2</source>
        <translation>Capcode d&apos;escalade pager niveau 2</translation>
    </message>
    <message>
        <source>The pager called after Level 1 when a call is still not answered, up to 7 digits; empty for none.</source>
        <translation>Le pager appelé après le niveau 1 quand un appel reste encore sans réponse, 7 chiffres au plus ; vide pour aucun.</translation>
    </message>
    <message>
        <source>Kestrix version
2.4 &amp;&amp; up</source>
        <translation>Kestrix version
2.4 &amp;&amp; plus</translation>
    </message>
    <message>
        <source>Kestrix version 2.4 &amp; up</source>
        <translation>Kestrix version 2.4 &amp; plus</translation>
    </message>
    <message>
        <source>Tick for units with firmware 2.4 or later, which know pendant transmitters.</source>
        <translation>À cocher pour les unités à micrologiciel 2.4 ou plus, qui connaissent les pendentifs.</translation>
    </message>
    <message>
        <source>Progress and errors of loading, verifying and sending.</source>
        <translation>Avancement et erreurs de la lecture, de la vérification et de l&apos;envoi.</translation>
    </message>
</context>
<context>
    <name>kestrix::BindingState</name>
    <message>
        <source>%1 (missing)</source>
        <translation>%1 (absent)</translation>
    </message>
    <message>
        <source>%1 (no character device)</source>
        <translation>%1 (pas un périphérique en mode caractère)</translation>
    </message>
    <message>
        <source>%1, not plugged in now</source>
        <translation>%1, non branché pour l&apos;instant</translation>
    </message>
    <message>
        <source>%1, ambiguous now: %2</source>
        <translation>%1, ambigu pour l&apos;instant : %2</translation>
    </message>
    <message>
        <source>%1, now %2</source>
        <translation>%1, actuellement %2</translation>
    </message>
</context>
<context>
    <name>kestrix::CompareDialog</name>
    <message>
        <source>The window now matches %1.</source>
        <translation>La fenêtre correspond maintenant à %1.</translation>
    </message>
    <message>
        <source>The window differs from %1 in %2.</source>
        <translation>La fenêtre diffère de %1 sur %2.</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>&amp;Take from file</source>
        <translation>&amp;Prendre du fichier</translation>
    </message>
    <message>
        <source>Kestrix - Compare with %1</source>
        <translation>Kestrix - Comparer avec %1</translation>
    </message>
    <message>
        <source>Differences from the file</source>
        <translation>Différences avec le fichier</translation>
    </message>
    <message>
        <source>Takes the file&apos;s values of the selected rows into the window, as one step that Ctrl+Z undoes (Alt+T).</source>
        <translation>Reprend dans la fenêtre les valeurs du fichier des lignes choisies, en une étape que Ctrl+Z annule (Alt+P).</translation>
    </message>
    <message>
        <source>Closes the list.</source>
        <translation>Ferme la liste.</translation>
    </message>
    <message>
        <source> Each row: index, field, window value, file value. Select rows and press Take from file to take the file&apos;s values.</source>
        <translation> Chaque ligne : index, champ, valeur de la fenêtre, valeur du fichier. Choisissez des lignes et appuyez sur Prendre du fichier pour reprendre les valeurs du fichier.</translation>
    </message>
    <message>
        <source>The window matches %1.</source>
        <translation>La fenêtre correspond à %1.</translation>
    </message>
</context>
<context>
    <name>kestrix::DifferencesDialog</name>
    <message>
        <source>The device differs from the window in %1.</source>
        <translation>L&apos;unité diffère de la fenêtre sur %1.</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Differences</source>
        <translation>Différences</translation>
    </message>
    <message>
        <source>Closes the list.</source>
        <translation>Ferme la liste.</translation>
    </message>
    <message>
        <source> Each row: index, field, window value, device value.</source>
        <translation> Chaque ligne : index, champ, valeur de la fenêtre, valeur de l&apos;unité.</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Champ</translation>
    </message>
    <message>
        <source>%1 entry</source>
        <translation>%1 entrée</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 entrées</translation>
    </message>
    <message>
        <source>The device matches the window.</source>
        <translation>L&apos;unité correspond à la fenêtre.</translation>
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
        <translation>un rythme vaut Lent, Moyen ou Rapide</translation>
    </message>
    <message>
        <source>a tick is 1 (ticked) or 0 (not ticked)</source>
        <translation>une case vaut 1 (cochée) ou 0 (non cochée)</translation>
    </message>
    <message>
        <source>%1 takes at most %2 characters</source>
        <translation>%1 prend au plus %2 caractères</translation>
    </message>
    <message>
        <source>%1 takes no control character, and character %2 is %3</source>
        <translation>%1 ne prend aucun caractère de contrôle, et le caractère %2 est %3</translation>
    </message>
    <message>
        <source>the index is not changed</source>
        <translation>l&apos;index ne change pas</translation>
    </message>
    <message>
        <source>Index %1, column %2, value &quot;%3&quot;: %4.</source>
        <translation>Index %1, colonne %2, valeur « %3 » : %4.</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lent</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Moyen</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rapide</translation>
    </message>
</context>
<context>
    <name>kestrix::EntryEditor</name>
    <message>
        <source>This index is the XEP pendant</source>
        <translation>Cet index est le pendentif XEP</translation>
    </message>
    <message>
        <source>This index is contact closure %1</source>
        <translation>Cet index est le contact sec %1</translation>
    </message>
</context>
<context>
    <name>kestrix::EntryFields</name>
    <message>
        <source>Transmitter ID</source>
        <translation>ID émetteur</translation>
    </message>
    <message>
        <source>a transmitter ID</source>
        <translation>un ID émetteur</translation>
    </message>
    <message>
        <source>Pager Capcode</source>
        <translation>Capcode pager</translation>
    </message>
    <message>
        <source>a pager capcode</source>
        <translation>un capcode pager</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>un texte</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>Rythme</translation>
    </message>
    <message>
        <source>a rate</source>
        <translation>un rythme</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>a tick</source>
        <translation>une case</translation>
    </message>
    <message>
        <source>Pendant</source>
        <translation>Pendentif</translation>
    </message>
</context>
<context>
    <name>kestrix::EntryGridModel</name>
    <message>
        <source>ticked</source>
        <translation>cochée</translation>
    </message>
    <message>
        <source>not ticked</source>
        <translation>non cochée</translation>
    </message>
</context>
<context>
    <name>kestrix::EntryGridWindow</name>
    <message>
        <source>No entry holds &quot;%1&quot;</source>
        <translation>Aucune entrée ne contient « %1 »</translation>
    </message>
    <message>
        <source>Only entries in use</source>
        <translation>Entrées utilisées seulement</translation>
    </message>
    <message>
        <source>Kestrix - All entries</source>
        <translation>Kestrix - Toutes les entrées</translation>
    </message>
    <message>
        <source>All entries</source>
        <translation>Toutes les entrées</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>An index, a transmitter ID, a capcode or a text to find</source>
        <translation>Un index, un ID d&apos;émetteur, un capcode ou un texte à rechercher</translation>
    </message>
    <message>
        <source>Index, ID, capcode or text</source>
        <translation>Index, ID, capcode ou texte</translation>
    </message>
    <message>
        <source>Find result</source>
        <translation>Résultat de la recherche</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Chercher :</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Find the previous entry (Shift+F3)</source>
        <translation>Chercher l&apos;entrée précédente (Maj+F3)</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Find the next entry (F3)</source>
        <translation>Chercher l&apos;entrée suivante (F3)</translation>
    </message>
    <message>
        <source>Compare with file...</source>
        <translation>Comparer avec fichier...</translation>
    </message>
    <message>
        <source>Lists where the table differs from a table file or a backup, and takes the file&apos;s values of the rows you choose</source>
        <translation>Liste où la table diffère d&apos;un fichier de table ou d&apos;une sauvegarde, et reprend les valeurs du fichier des lignes choisies</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Historique...</translation>
    </message>
    <message>
        <source>Lists every load, send, verify, open and save with its outcome and changes</source>
        <translation>Liste chaque lecture, envoi, vérification, ouverture et enregistrement avec son issue et ses modifications</translation>
    </message>
    <message>
        <source>Nothing was pasted: </source>
        <translation>Rien n&apos;a été collé : </translation>
    </message>
    <message>
        <source>%1 rows do not fit into the %2 indices from index %3 down</source>
        <translation>%1 lignes ne tiennent pas dans les %2 index à partir de l&apos;index %3</translation>
    </message>
    <message>
        <source>line %1 has %2 cells, more than the %3 columns from %4 on</source>
        <translation>la ligne %1 a %2 cellules, plus que les %3 colonnes à partir de %4</translation>
    </message>
    <message>
        <source>Nothing was filled: </source>
        <translation>Rien n&apos;a été rempli : </translation>
    </message>
    <message>
        <source>Nothing was cleared: </source>
        <translation>Rien n&apos;a été effacé : </translation>
    </message>
    <message>
        <source>Save report as PDF...</source>
        <translation>Rapport en PDF...</translation>
    </message>
    <message>
        <source>Writes the table&apos;s commissioning report, with the unit&apos;s history, as a PDF to print and sign</source>
        <translation>Écrit le rapport de mise en service de la table, avec l&apos;historique de l&apos;unité, en PDF à imprimer et signer</translation>
    </message>
    <message>
        <source>Table...</source>
        <translation>Table...</translation>
    </message>
    <message>
        <source>Opens every entry in a grid beside the window, with copy and paste, fills, undo and find.</source>
        <translation>Ouvre toutes les entrées dans une grille à côté de la fenêtre, avec copier-coller, remplissage, annulation et recherche.</translation>
    </message>
</context>
<context>
    <name>kestrix::ErrorBox</name>
    <message>
        <source>Closes the message.</source>
        <translation>Ferme le message.</translation>
    </message>
</context>
<context>
    <name>kestrix::HelpWindow</name>
    <message>
        <source>Kestrix Device Programming</source>
        <translation>Kestrix Programmation de l&apos;unité</translation>
    </message>
    <message>
        <source>Load Data</source>
        <translation>Lire données</translation>
    </message>
    <message>
        <source>Send To Device</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Transmitter index</source>
        <translation>Index émetteur</translation>
    </message>
    <message>
        <source>Pager capcode and transmitter ID</source>
        <translation>Capcode pager et ID émetteur</translation>
    </message>
    <message>
        <source>Text for pager or display</source>
        <translation>Texte pour pager ou afficheur</translation>
    </message>
    <message>
        <source>Pulsing rate</source>
        <translation>Rythme de l&apos;alarme</translation>
    </message>
    <message>
        <source>Fault time</source>
        <translation>Délai de défaut</translation>
    </message>
    <message>
        <source>Pager escalation capcodes</source>
        <translation>Capcodes d&apos;escalade pager</translation>
    </message>
    <message>
        <source>Table files</source>
        <translation>Fichiers de table</translation>
    </message>
    <message>
        <source>All entries</source>
        <translation>Toutes les entrées</translation>
    </message>
    <message>
        <source>Compare with a file</source>
        <translation>Comparer avec un fichier</translation>
    </message>
    <message>
        <source>Backups</source>
        <translation>Sauvegardes</translation>
    </message>
    <message>
        <source>Traces</source>
        <translation>Traces</translation>
    </message>
    <message>
        <source>Kestrix Help</source>
        <translation>Aide de Kestrix</translation>
    </message>
    <message>
        <source>The help pages. Tab moves to the next link, Enter follows it, Alt+Left goes back, Esc closes the help.</source>
        <translation>Les pages d&apos;aide. Tab passe au lien suivant, Entrée le suit, Alt+Gauche revient en arrière, Échap ferme l&apos;aide.</translation>
    </message>
    <message>
        <source>Help contents</source>
        <translation>Sommaire de l&apos;aide</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Page d&apos;aide</translation>
    </message>
    <message>
        <source>Commissioning report</source>
        <translation>Rapport de mise en service</translation>
    </message>
    <message>
        <source>Serial ports and adapters</source>
        <translation>Ports série et adaptateurs</translation>
    </message>
    <message>
        <source>The programming history</source>
        <translation>L&apos;historique de programmation</translation>
    </message>
</context>
<context>
    <name>kestrix::HistoryModel</name>
    <message>
        <source>%1 received</source>
        <translation>%1 reçus</translation>
    </message>
    <message>
        <source>%1 sent</source>
        <translation>%1 envoyés</translation>
    </message>
    <message>
        <source>%1 accepted</source>
        <translation>%1 acceptés</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Issue</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Operator</source>
        <translation>Opérateur</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>Enregistrements</translation>
    </message>
    <message>
        <source>The last line holds no record (a write was cut short) and is skipped.</source>
        <translation>La dernière ligne ne contient aucun enregistrement (une écriture a été interrompue) et est ignorée.</translation>
    </message>
    <message>
        <source>1 line holding no record is skipped.</source>
        <translation>1 ligne sans enregistrement est ignorée.</translation>
    </message>
    <message>
        <source>%1 lines holding no record are skipped.</source>
        <translation>%1 lignes sans enregistrement sont ignorées.</translation>
    </message>
    <message>
        <source>The rest of the history cannot be read: %1</source>
        <translation>La suite de l&apos;historique ne peut pas être lue : %1</translation>
    </message>
    <message>
        <source>(cannot be read again)</source>
        <translation>(illisible à nouveau)</translation>
    </message>
    <message>
        <source>success</source>
        <translation>succès</translation>
    </message>
    <message>
        <source>port</source>
        <translation>port</translation>
    </message>
    <message>
        <source>device</source>
        <translation>unité</translation>
    </message>
    <message>
        <source>data</source>
        <translation>données</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>interrompu</translation>
    </message>
    <message>
        <source>usage</source>
        <translation>utilisation</translation>
    </message>
    <message>
        <source>unexpected</source>
        <translation>inattendu</translation>
    </message>
</context>
<context>
    <name>kestrix::HistoryRecorder</name>
    <message>
        <source>%1 not written: %2</source>
        <translation>%1 non écrit : %2</translation>
    </message>
    <message>
        <source>History warning</source>
        <translation>Avertissement d&apos;historique</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Technicien</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Unit image</source>
        <translation>Image de l&apos;unité</translation>
    </message>
</context>
<context>
    <name>kestrix::HistoryWindow</name>
    <message>
        <source>Export History</source>
        <translation>Exporter l&apos;historique</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Fichiers CSV (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Since</source>
        <translation>Depuis</translation>
    </message>
    <message>
        <source>YYYY-MM-DD[THH:MM]</source>
        <translation>AAAA-MM-JJ[THH:MM]</translation>
    </message>
    <message>
        <source>Until</source>
        <translation>Jusqu&apos;à</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Com number or path</source>
        <translation>Numéro COM ou chemin</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>Part of the unit label</source>
        <translation>Partie du nom de l&apos;unité</translation>
    </message>
    <message>
        <source>Kestrix - History</source>
        <translation>Kestrix - Historique</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Champ</translation>
    </message>
    <message>
        <source>Old</source>
        <translation>Ancien</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>History records</source>
        <translation>Enregistrements de l&apos;historique</translation>
    </message>
    <message>
        <source>Changes of the selected record</source>
        <translation>Modifications de l&apos;enregistrement choisi</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Any action</source>
        <translation>Toute action</translation>
    </message>
    <message>
        <source>History note</source>
        <translation>Note de l&apos;historique</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtrer</translation>
    </message>
    <message>
        <source>Shows the records the fields describe</source>
        <translation>Affiche les enregistrements que décrivent les champs</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>Exporter CSV...</translation>
    </message>
    <message>
        <source>Saves the records shown as a CSV file</source>
        <translation>Enregistre les enregistrements affichés dans un fichier CSV</translation>
    </message>
    <message>
        <source>&amp;Since:</source>
        <translation>&amp;Depuis :</translation>
    </message>
    <message>
        <source>&amp;Until:</source>
        <translation>&amp;Jusqu&apos;à :</translation>
    </message>
    <message>
        <source>&amp;Port:</source>
        <translation>&amp;Port :</translation>
    </message>
    <message>
        <source>U&amp;nit:</source>
        <translation>U&amp;nité :</translation>
    </message>
    <message>
        <source>&amp;Action:</source>
        <translation>&amp;Action :</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no date (YYYY-MM-DD, optionally with a time THH:MM)</source>
        <translation>« %1 » n&apos;est pas une date (AAAA-MM-JJ, avec une heure THH:MM au besoin)</translation>
    </message>
    <message>
        <source>The history cannot be read: %1</source>
        <translation>L&apos;historique ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>Could not export the history to %1: %2</source>
        <translation>Impossible d&apos;exporter l&apos;historique vers %1 : %2</translation>
    </message>
    <message>
        <source>Could not export the history: %1</source>
        <translation>Impossible d&apos;exporter l&apos;historique : %1</translation>
    </message>
    <message>
        <source>Details of the selected record</source>
        <translation>Détails de l&apos;enregistrement choisi</translation>
    </message>
    <message>
        <source>Status: %1</source>
        <translation>Texte d&apos;état : %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Erreur : %1</translation>
    </message>
</context>
<context>
    <name>kestrix::IndexNames</name>
    <message>
        <source>%1 XEP pendant</source>
        <translation>%1 pendentif XEP</translation>
    </message>
    <message>
        <source>%1 Contact closure %2</source>
        <translation>%1 Contact sec %2</translation>
    </message>
</context>
<context>
    <name>kestrix::LanguageChoice</name>
    <message>
        <source>The language was not kept: %1</source>
        <translation>La langue n&apos;a pas été enregistrée : %1</translation>
    </message>
    <message>
        <source>System language</source>
        <translation>Langue du système</translation>
    </message>
    <message>
        <source>&amp;Language:</source>
        <translation>&amp;Langue :</translation>
    </message>
    <message>
        <source>Takes effect at the next start.</source>
        <translation>Prend effet au prochain démarrage.</translation>
    </message>
</context>
<context>
    <name>kestrix::OpenFailure</name>
    <message>
        <source>Cannot open serial port: Error %1 %2</source>
        <translation>Impossible d&apos;ouvrir le port série : erreur %1 %2</translation>
    </message>
    <message>
        <source>Cannot open network port %1: %2</source>
        <translation>Impossible d&apos;ouvrir le port réseau %1 : %2</translation>
    </message>
    <message>
        <source>Port: %1</source>
        <translation>Port : %1</translation>
    </message>
    <message>
        <source>Your user may not use this port: add it to the port&apos;s group (usually dialout) with &quot;sudo usermod -aG dialout $USER&quot;, then log out and in again.</source>
        <translation>Votre utilisateur ne peut pas utiliser ce port : ajoutez-le au groupe du port (en général dialout) avec « sudo usermod -aG dialout $USER », puis fermez la session et rouvrez-la.</translation>
    </message>
    <message>
        <source>No program that this user can see holds the port: a program that ended without releasing it (killed, for one) left it locked.</source>
        <translation>Aucun programme visible par cet utilisateur ne tient le port : un programme qui s&apos;est terminé sans le libérer (tué, par exemple) l&apos;a laissé verrouillé.</translation>
    </message>
    <message>
        <source>The lock lasts while the other end of this pseudo-terminal is open, held by %1: restart that program, or open the port once as root (with kestrix-cli), which clears the lock.</source>
        <translation>Le verrou dure tant que l&apos;autre extrémité de ce pseudo-terminal est ouverte, tenue par %1 : redémarrez ce programme, ou ouvrez le port une fois en root (avec kestrix-cli), ce qui lève le verrou.</translation>
    </message>
    <message>
        <source>Unplug the adapter and plug it in again, or open the port once as root (with kestrix-cli), which clears the lock.</source>
        <translation>Débranchez l&apos;adaptateur et rebranchez-le, ou ouvrez le port une fois en root (avec kestrix-cli), ce qui lève le verrou.</translation>
    </message>
    <message>
        <source>The other end of this pseudo-terminal is held by %1, which does not stop an open.</source>
        <translation>L&apos;autre extrémité de ce pseudo-terminal est tenue par %1, ce qui n&apos;empêche pas l&apos;ouverture.</translation>
    </message>
    <message>
        <source>Another program holds the port: close it (another terminal program, a modem manager, or another Kestrix) and try again.</source>
        <translation>Un autre programme tient le port : fermez-le (un autre programme de terminal, un gestionnaire de modem ou un autre Kestrix) et réessayez.</translation>
    </message>
    <message>
        <source>Windows refused access to the port: it may be held by another program, or the adapter&apos;s driver may need to be reinstalled.</source>
        <translation>Windows refuse l&apos;accès au port : un autre programme le tient peut-être, ou le pilote de l&apos;adaptateur doit être réinstallé.</translation>
    </message>
    <message>
        <source>Another program holds the port: %1. Close it and try again.</source>
        <translation>Un autre programme tient le port : %1. Fermez-le et réessayez.</translation>
    </message>
    <message>
        <source>No serial adapter is plugged in: plug the adapter in and try again.</source>
        <translation>Aucun adaptateur série n&apos;est branché : branchez l&apos;adaptateur et réessayez.</translation>
    </message>
    <message>
        <source>No port by that name. The serial ports present:</source>
        <translation>Aucun port de ce nom. Les ports série présents :</translation>
    </message>
    <message>
        <source>The serial ports present:</source>
        <translation>Les ports série présents :</translation>
    </message>
    <message>
        <source>Bind the Com Port number to one of them with the Port... button or kestrix-cli ports bind.</source>
        <translation>Associez le numéro de port COM à l&apos;un d&apos;eux avec le bouton Port... ou avec kestrix-cli ports bind.</translation>
    </message>
    <message>
        <source>The adapter %1 is not plugged in: plug it in and try again.</source>
        <translation>L&apos;adaptateur %1 n&apos;est pas branché : branchez-le et réessayez.</translation>
    </message>
    <message>
        <source>The adapter %1 is ambiguous: each of these ports matches it:</source>
        <translation>L&apos;adaptateur %1 est ambigu : chacun de ces ports lui correspond :</translation>
    </message>
    <message>
        <source>Bind the Com Port number to the path of one of them instead.</source>
        <translation>Associez plutôt le numéro de port COM au chemin de l&apos;un d&apos;eux.</translation>
    </message>
</context>
<context>
    <name>kestrix::PastedTitles</name>
    <message>
        <source>the first line (%1) reads as column titles, but not every one of them is known. Give it the grid&apos;s titles (%2) or a table file&apos;s (%3), or paste without a line of titles.</source>
        <translation>la première ligne (%1) se lit comme des titres de colonnes, mais tous ne sont pas connus. Donnez-lui les titres de la grille (%2) ou ceux d&apos;un fichier de table (%3), ou collez sans ligne de titres.</translation>
    </message>
</context>
<context>
    <name>kestrix::PortDialog</name>
    <message>
        <source>Choose the port for Com Port %1: select it and press Enter, or use &quot;Find my adapter&quot;.</source>
        <translation>Choisissez le port du port COM %1 : sélectionnez-le et appuyez sur Entrée, ou utilisez « Trouver l&apos;adaptateur ».</translation>
    </message>
    <message>
        <source>Warning: </source>
        <translation>Avertissement : </translation>
    </message>
    <message>
        <source>Port for Com Port %1</source>
        <translation>Port du port COM %1</translation>
    </message>
    <message>
        <source>Bindings file warnings</source>
        <translation>Avertissements du fichier d&apos;associations</translation>
    </message>
    <message>
        <source>Serial ports</source>
        <translation>Ports série</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>What it is</source>
        <translation>Nature</translation>
    </message>
    <message>
        <source>Com Port</source>
        <translation>Port COM</translation>
    </message>
    <message>
        <source>Bind to Com Port %1</source>
        <translation>Associer au port COM %1</translation>
    </message>
    <message>
        <source>Binds Com Port %1 to the selected port and closes.</source>
        <translation>Associe le port COM %1 au port choisi et ferme.</translation>
    </message>
    <message>
        <source>Find my adapter</source>
        <translation>Trouver l&apos;adaptateur</translation>
    </message>
    <message>
        <source>Watches the ports while you unplug the adapter and plug it in again, then selects the port that came back.</source>
        <translation>Surveille les ports pendant que vous débranchez puis rebranchez l&apos;adaptateur, puis choisit le port revenu.</translation>
    </message>
    <message>
        <source>Closes without binding.</source>
        <translation>Ferme sans associer.</translation>
    </message>
    <message>
        <source>No serial adapter is plugged in: plug it in and use &quot;Find my adapter&quot;.</source>
        <translation>Aucun adaptateur série n&apos;est branché : branchez-le et utilisez « Trouver l&apos;adaptateur ».</translation>
    </message>
    <message>
        <source>Unplug the adapter now, then plug it in again.</source>
        <translation>Débranchez l&apos;adaptateur maintenant, puis rebranchez-le.</translation>
    </message>
    <message>
        <source> went away. Now plug the adapter in again.</source>
        <translation> a disparu. Rebranchez maintenant l&apos;adaptateur.</translation>
    </message>
    <message>
        <source>Your adapter is %1. Press Enter to bind Com Port %2 to it.</source>
        <translation>Votre adaptateur est %1. Appuyez sur Entrée pour lui associer le port COM %2.</translation>
    </message>
    <message>
        <source>Or a port server&apos;s &amp;address:</source>
        <translation>Ou l&apos;&amp;adresse d&apos;un serveur de ports :</translation>
    </message>
    <message>
        <source>rfc2217://HOST:PORT or socket://HOST:PORT</source>
        <translation>rfc2217://HOST:PORT ou socket://HOST:PORT</translation>
    </message>
    <message>
        <source>Port server address</source>
        <translation>Adresse du serveur de ports</translation>
    </message>
    <message>
        <source>A serial port on the network: rfc2217://HOST:PORT for a server that sets the line, socket://HOST:PORT for raw TCP. Enter binds it.</source>
        <translation>Un port série sur le réseau : rfc2217://HOST:PORT pour un serveur qui règle la ligne, socket://HOST:PORT pour du TCP brut. Entrée l&apos;associe.</translation>
    </message>
    <message>
        <source>Bind to address</source>
        <translation>Associer à l&apos;adresse</translation>
    </message>
    <message>
        <source>Binds Com Port %1 to the address and closes.</source>
        <translation>Associe le port COM %1 à l&apos;adresse et ferme.</translation>
    </message>
    <message>
        <source>Type the address: </source>
        <translation>Tapez l&apos;adresse : </translation>
    </message>
    <message>
        <source>The address </source>
        <translation>L&apos;adresse </translation>
    </message>
    <message>
        <source>Port...</source>
        <translation>Port...</translation>
    </message>
    <message>
        <source>Binds the Com Port number to one of the serial ports present, or to a port server&apos;s address.</source>
        <translation>Associe le numéro de port COM à l&apos;un des ports série présents ou à l&apos;adresse d&apos;un serveur de ports.</translation>
    </message>
    <message>
        <source>No Com Port number is bound: Com Port N opens %1.</source>
        <translation>Aucun numéro de port COM n&apos;est lié : le port COM N ouvre %1.</translation>
    </message>
    <message>
        <source>Each port present with what it is, the path to open it by and its Com Port numbers.</source>
        <translation>Chaque port présent avec sa nature, le chemin par lequel l&apos;ouvrir et ses numéros de port COM.</translation>
    </message>
    <message>
        <source>Path to use</source>
        <translation>Chemin à utiliser</translation>
    </message>
    <message>
        <source>Bound Com Port numbers</source>
        <translation>Numéros de port COM liés</translation>
    </message>
    <message>
        <source>Each Com Port number that is bound, with what it is bound to and what it opens now, whether a port above or not (a link, a pseudo-terminal, a network address).</source>
        <translation>Chaque numéro de port COM lié, avec ce à quoi il est lié et ce qu&apos;il ouvre actuellement, port de la liste ci-dessus ou non (un lien, un pseudo-terminal, une adresse réseau).</translation>
    </message>
    <message>
        <source>Bound to</source>
        <translation>Lié à</translation>
    </message>
    <message>
        <source>Bound Com Port numbers:</source>
        <translation>Numéros de port COM liés :</translation>
    </message>
</context>
<context>
    <name>kestrix::ReportDialog</name>
    <message>
        <source>The report was not written: the programming history cannot be read.
%1</source>
        <translation>Le rapport n&apos;a pas été écrit : l&apos;historique de programmation ne peut pas être lu.
%1</translation>
    </message>
    <message>
        <source>Kestrix - Save report as PDF</source>
        <translation>Kestrix - Enregistrer le rapport en PDF</translation>
    </message>
    <message>
        <source>Letter</source>
        <translation>Lettre US</translation>
    </message>
    <message>
        <source>&amp;Site:</source>
        <translation>&amp;Site :</translation>
    </message>
    <message>
        <source>&amp;Unit:</source>
        <translation>&amp;Unité :</translation>
    </message>
    <message>
        <source>&amp;Technician:</source>
        <translation>&amp;Technicien :</translation>
    </message>
    <message>
        <source>&amp;Paper:</source>
        <translation>&amp;Papier :</translation>
    </message>
    <message>
        <source>The report was not written.
%1</source>
        <translation>Le rapport n&apos;a pas été écrit.
%1</translation>
    </message>
</context>
<context>
    <name>kestrix::SendWarnings</name>
    <message>
        <source>These values go out to the device as something other than they read:

</source>
        <translation>Ces valeurs partent vers l&apos;unité autrement qu&apos;elles ne se lisent :

</translation>
    </message>
    <message>
        <source>
... and %1 more (Show Details...)</source>
        <translation>
... et %1 de plus (Afficher les détails...)</translation>
    </message>
    <message>
        <source>Send To Device anyway?</source>
        <translation>Envoyer quand même à l&apos;unité ?</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Sends the table with the values listed as they go out.</source>
        <translation>Envoie la table avec les valeurs listées telles qu&apos;elles partent.</translation>
    </message>
    <message>
        <source>Sends nothing.</source>
        <translation>N&apos;envoie rien.</translation>
    </message>
</context>
<context>
    <name>kestrix::TableFile</name>
    <message>
        <source>a quote stands inside a field that is not quoted</source>
        <translation>un guillemet figure dans un champ qui n&apos;est pas entre guillemets</translation>
    </message>
    <message>
        <source>a quoted field is never closed</source>
        <translation>un champ entre guillemets n&apos;est jamais fermé</translation>
    </message>
    <message>
        <source>characters follow the closing quote of a field</source>
        <translation>des caractères suivent le guillemet fermant d&apos;un champ</translation>
    </message>
    <message>
        <source>the fault time %1 is not a whole number of hours</source>
        <translation>la durée de défaut %1 n&apos;est pas un nombre entier d&apos;heures</translation>
    </message>
    <message>
        <source>the %1 capcode %2 is longer than 7 characters</source>
        <translation>le capcode %1 %2 dépasse 7 caractères</translation>
    </message>
    <message>
        <source>the %1 capcode %2 is not a number</source>
        <translation>le capcode %1 %2 n&apos;est pas un nombre</translation>
    </message>
    <message>
        <source>the row is separated by semicolons but the header row by commas; a table file takes one separator throughout</source>
        <translation>la ligne est séparée par des points-virgules, mais la ligne d&apos;en-tête par des virgules ; un fichier de table n&apos;emploie qu&apos;un séparateur</translation>
    </message>
    <message>
        <source>the row is separated by commas but the header row by semicolons; a table file takes one separator throughout</source>
        <translation>la ligne est séparée par des virgules, mais la ligne d&apos;en-tête par des points-virgules ; un fichier de table n&apos;emploie qu&apos;un séparateur</translation>
    </message>
    <message>
        <source>the %1 label %2</source>
        <translation>le libellé %1 : %2</translation>
    </message>
    <message>
        <source>the file has no settings section (a row &quot;setting,value&quot;)</source>
        <translation>le fichier n&apos;a pas de section des réglages (une ligne « setting,value »)</translation>
    </message>
    <message>
        <source>the first line is not the header &quot;index,transmitter id,capcode,text,rate,disabled,pendant&quot;</source>
        <translation>la première ligne n&apos;est pas l&apos;en-tête « index,transmitter id,capcode,text,rate,disabled,pendant »</translation>
    </message>
    <message>
        <source>the row has more than %1 fields</source>
        <translation>la ligne a plus de %1 champs</translation>
    </message>
    <message>
        <source>the index %1 is not a number from 0 to 309</source>
        <translation>l&apos;index %1 n&apos;est pas un nombre de 0 à 309</translation>
    </message>
    <message>
        <source>index %1 appears a second time (first on line %2)</source>
        <translation>l&apos;index %1 apparaît une seconde fois (d&apos;abord à la ligne %2)</translation>
    </message>
    <message>
        <source>the %1 is not valid UTF-8</source>
        <translation>le champ %1 n&apos;est pas de l&apos;UTF-8 valide</translation>
    </message>
    <message>
        <source>the %1 %2 holds %3 (character %4), which a table text in Windows-1252 cannot hold</source>
        <translation>le champ %1 %2 contient %3 (caractère %4), qu&apos;un texte de table en Windows-1252 ne peut pas contenir</translation>
    </message>
    <message>
        <source>the %1 %2 is longer than %3 characters</source>
        <translation>le champ %1 %2 dépasse %3 caractères</translation>
    </message>
    <message>
        <source>the rate %1 is neither slow, medium, fast, none nor a rate code</source>
        <translation>le rythme %1 n&apos;est ni slow, medium, fast, none ni un code de rythme</translation>
    </message>
    <message>
        <source>the %1 flag %2 is neither 0 nor 1</source>
        <translation>la case %1 %2 ne vaut ni 0 ni 1</translation>
    </message>
    <message>
        <source>a settings row holds a name and a value</source>
        <translation>une ligne de réglage contient un nom et une valeur</translation>
    </message>
    <message>
        <source>%1 is not a setting</source>
        <translation>%1 n&apos;est pas un réglage</translation>
    </message>
    <message>
        <source>the setting %1 is given a second time</source>
        <translation>le réglage %1 est donné une seconde fois</translation>
    </message>
    <message>
        <source>a labels row holds a name and a value</source>
        <translation>une ligne de libellé contient un nom et une valeur</translation>
    </message>
    <message>
        <source>%1 is not a label (site or unit)</source>
        <translation>%1 n&apos;est pas un libellé (site ou unit)</translation>
    </message>
    <message>
        <source>the label %1 is given a second time</source>
        <translation>le libellé %1 est donné une seconde fois</translation>
    </message>
    <message>
        <source>the setting &quot;%1&quot; is missing</source>
        <translation>le réglage « %1 » manque</translation>
    </message>
</context>
<context>
    <name>kestrix::TableFiles</name>
    <message>
        <source>Table files (*.csv);;All files (*)</source>
        <translation>Fichiers de table (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>Impossible d&apos;enregistrer %1 : %2</translation>
    </message>
    <message>
        <source>Could not write the backup of the loaded data to %1: %2</source>
        <translation>Impossible d&apos;écrire la sauvegarde des données lues dans %1 : %2</translation>
    </message>
    <message>
        <source>Open Table</source>
        <translation>Ouvrir une table</translation>
    </message>
    <message>
        <source>Compare with File</source>
        <translation>Comparer avec un fichier</translation>
    </message>
    <message>
        <source>Save Table</source>
        <translation>Enregistrer la table</translation>
    </message>
    <message>
        <source>Could not compare with %1: %2</source>
        <translation>Impossible de comparer avec %1 : %2</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>Impossible d&apos;ouvrir %1 : %2</translation>
    </message>
    <message>
        <source>%1 was not compared: line %2: %3</source>
        <translation>%1 n&apos;a pas été comparé : ligne %2 : %3</translation>
    </message>
    <message>
        <source>%1 was not opened: line %2: %3</source>
        <translation>%1 n&apos;a pas été ouvert : ligne %2 : %3</translation>
    </message>
    <message>
        <source>PDF files (*.pdf);;All files (*)</source>
        <translation>Fichiers PDF (*.pdf);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Save report as PDF</source>
        <translation>Enregistrer le rapport en PDF</translation>
    </message>
</context>
<context>
    <name>kestrix::TransferDetail</name>
    <message>
        <source>the device rejected the record of index %1</source>
        <translation>l&apos;unité a refusé l&apos;entrée de l&apos;index %1</translation>
    </message>
    <message>
        <source>the device did not answer the record of index %1</source>
        <translation>l&apos;unité n&apos;a pas répondu à l&apos;entrée de l&apos;index %1</translation>
    </message>
    <message>
        <source>line lost at the record of index %1</source>
        <translation>ligne perdue à l&apos;entrée de l&apos;index %1</translation>
    </message>
    <message>
        <source>the device&apos;s data arrived whole</source>
        <translation>les données de l&apos;unité sont arrivées complètes</translation>
    </message>
    <message>
        <source>line lost during the download</source>
        <translation>ligne perdue pendant la lecture</translation>
    </message>
    <message>
        <source>the device fell silent during the download</source>
        <translation>l&apos;unité s&apos;est tue pendant la lecture</translation>
    </message>
    <message>
        <source>the device aborted the download</source>
        <translation>l&apos;unité a interrompu la lecture</translation>
    </message>
    <message>
        <source>the device&apos;s data did not arrive whole</source>
        <translation>les données de l&apos;unité ne sont pas arrivées complètes</translation>
    </message>
    <message>
        <source>dropped %1 byte still arriving from an earlier transfer, until the line had been quiet for %2 ms</source>
        <translation>%1 octet d&apos;un transfert précédent, qui arrivait encore, a été ignoré, jusqu&apos;à ce que la ligne soit restée calme %2 ms</translation>
    </message>
    <message>
        <source>dropped %1 bytes still arriving from an earlier transfer, until the line had been quiet for %2 ms</source>
        <translation>%1 octets d&apos;un transfert précédent, qui arrivaient encore, ont été ignorés, jusqu&apos;à ce que la ligne soit restée calme %2 ms</translation>
    </message>
    <message>
        <source>dropped %1 byte still arriving from an earlier transfer, and the line did not fall quiet within %2 s</source>
        <translation>%1 octet d&apos;un transfert précédent, qui arrivait encore, a été ignoré, et la ligne n&apos;est pas devenue calme en %2 s</translation>
    </message>
    <message>
        <source>dropped %1 bytes still arriving from an earlier transfer, and the line did not fall quiet within %2 s</source>
        <translation>%1 octets d&apos;un transfert précédent, qui arrivaient encore, ont été ignorés, et la ligne n&apos;est pas devenue calme en %2 s</translation>
    </message>
    <message>
        <source>line lost</source>
        <translation>ligne perdue</translation>
    </message>
    <message>
        <source>the line never fell quiet: something keeps sending on it</source>
        <translation>la ligne n&apos;est jamais devenue calme : quelque chose y émet sans cesse</translation>
    </message>
    <message>
        <source>no answer from a device</source>
        <translation>aucune réponse d&apos;une unité</translation>
    </message>
    <message>
        <source>trying to connect to the device</source>
        <translation>connexion à l&apos;unité en cours</translation>
    </message>
    <message>
        <source>connected to the device</source>
        <translation>connecté à l&apos;unité</translation>
    </message>
    <message>
        <source>the device took the record of index %1</source>
        <translation>l&apos;unité a accepté l&apos;entrée de l&apos;index %1</translation>
    </message>
    <message>
        <source>the settings record left the port</source>
        <translation>l&apos;entrée des réglages a quitté le port</translation>
    </message>
    <message>
        <source>line lost while the settings were sent</source>
        <translation>ligne perdue pendant l&apos;envoi des réglages</translation>
    </message>
    <message>
        <source>the send did not write index %1, which the unit&apos;s last image held; the unit may still hold it</source>
        <translation>l&apos;envoi n&apos;a pas écrit l&apos;index %1, que contenait la dernière image de l&apos;unité ; l&apos;unité peut encore le contenir</translation>
    </message>
    <message>
        <source>the send did not write indices %1, which the unit&apos;s last image held; the unit may still hold them</source>
        <translation>l&apos;envoi n&apos;a pas écrit les index %1, que contenait la dernière image de l&apos;unité ; l&apos;unité peut encore les contenir</translation>
    </message>
</context>
<context>
    <name>kestrix::TransferStatus</name>
    <message>
        <source>Device matches the window </source>
        <translation>L&apos;unité correspond à la fenêtre </translation>
    </message>
    <message>
        <source>Device differs: %1 </source>
        <translation>L&apos;unité diffère : %1 </translation>
    </message>
    <message>
        <source>Trying to connect to device </source>
        <translation>Connexion à l&apos;unité en cours </translation>
    </message>
    <message>
        <source>Connected to Device </source>
        <translation>Connecté à l&apos;unité </translation>
    </message>
    <message>
        <source>Connected to device</source>
        <translation>Connecté à l&apos;unité</translation>
    </message>
    <message>
        <source>Error communicating with device</source>
        <translation>Erreur de communication avec l&apos;unité</translation>
    </message>
    <message>
        <source>Processed ID </source>
        <translation>ID traité </translation>
    </message>
    <message>
        <source>Error processing id </source>
        <translation>Erreur de traitement de l&apos;ID </translation>
    </message>
    <message>
        <source>Data received from Device </source>
        <translation>Données reçues de l&apos;unité </translation>
    </message>
    <message>
        <source>Error receiving data </source>
        <translation>Erreur de réception des données </translation>
    </message>
    <message>
        <source>Done Sending to Device </source>
        <translation>Envoi à l&apos;unité terminé </translation>
    </message>
</context>
<context>
    <name>kestrix::UnitLabelsBar</name>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>The site&apos;s name, kept in the table file and the history</source>
        <translation>Le nom du site, gardé dans le fichier de table et l&apos;historique</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unité</translation>
    </message>
    <message>
        <source>The unit&apos;s name, kept in the table file and the history</source>
        <translation>Le nom de l&apos;unité, gardé dans le fichier de table et l&apos;historique</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Technicien</translation>
    </message>
    <message>
        <source>Your name, kept in the history with every load, send, verify, open and save</source>
        <translation>Votre nom, gardé dans l&apos;historique à chaque lecture, envoi, vérification, ouverture et enregistrement</translation>
    </message>
    <message>
        <source>S&amp;ite:</source>
        <translation>S&amp;ite :</translation>
    </message>
    <message>
        <source>&amp;Unit:</source>
        <translation>&amp;Unité :</translation>
    </message>
    <message>
        <source>T&amp;echnician:</source>
        <translation>&amp;Technicien :</translation>
    </message>
    <message>
        <source>The site label %1</source>
        <translation>Le nom du site %1</translation>
    </message>
    <message>
        <source>The unit label %1</source>
        <translation>Le nom de l&apos;unité %1</translation>
    </message>
</context>
<context>
    <name>kestrix::UnsavedMark</name>
    <message>
        <source>Unsaved changes</source>
        <translation>Modifications non enregistrées</translation>
    </message>
    <message>
        <source>The table has changes that were neither sent nor saved.</source>
        <translation>La table a des modifications ni envoyées ni enregistrées.</translation>
    </message>
</context>
<context>
    <name>kestrix::WindowAccess</name>
    <message>
        <source>%1 Shortcut %2.</source>
        <translation>%1 Raccourci %2.</translation>
    </message>
    <message>
        <source>Transfer progress</source>
        <translation>Avancement du transfert</translation>
    </message>
    <message>
        <source>The entries through so far of a load, a verify or a send.</source>
        <translation>Les entrées déjà traitées d&apos;une lecture, d&apos;une vérification ou d&apos;un envoi.</translation>
    </message>
    <message>
        <source>Resize window</source>
        <translation>Redimensionner la fenêtre</translation>
    </message>
    <message>
        <source>Drag to make the window larger or smaller.</source>
        <translation>Faites glisser pour agrandir ou réduire la fenêtre.</translation>
    </message>
</context>
<context>
    <name>kestrix::WindowClosing</name>
    <message>
        <source>Closes Kestrix; the changes are lost.</source>
        <translation>Ferme Kestrix ; les modifications sont perdues.</translation>
    </message>
    <message>
        <source>Keeps the window open with its changes.</source>
        <translation>Garde la fenêtre ouverte avec ses modifications.</translation>
    </message>
    <message>
        <source>The table has changes that were neither sent nor saved.
Save them before closing?</source>
        <translation>La table a des modifications ni envoyées ni enregistrées.
Les enregistrer avant de fermer ?</translation>
    </message>
    <message>
        <source>Saves the table in a file as Save Table... does, then closes Kestrix.</source>
        <translation>Enregistre la table dans un fichier comme le fait Enregistrer..., puis ferme Kestrix.</translation>
    </message>
</context>
<context>
    <name>kestrix::WindowTransfers</name>
    <message>
        <source>Verify...</source>
        <translation>Vérifier...</translation>
    </message>
    <message>
        <source>Reads the unit and lists where it differs from the window, which stays as it is.</source>
        <translation>Lit l&apos;unité et liste où elle diffère de la fenêtre, qui reste telle quelle.</translation>
    </message>
    <message>
        <source>; the entries that arrived are in the window, every other one as it was before the load</source>
        <translation>; les entrées arrivées sont dans la fenêtre, toutes les autres comme avant la lecture</translation>
    </message>
</context>
</TS>
