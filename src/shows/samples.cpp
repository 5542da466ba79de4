/*
 * Holds the ready-made example shows as script text and hands them out as one titled list. Each
 * script is a constant, and `sample_scenes` pairs it with the title to show for it. The editor
 * picks an entry by index and copies its text into the box, where it is checked and played like
 * text the user typed. Nothing here parses the scripts, so a mistake in one compiles and only
 * shows up once the editor reads it.
 */
#include "src/shows/samples.h"

namespace zeppik::shows {

namespace {

// The raw string opens right before `show`, so the script has no blank first line, and it runs
// until the closing delimiter. Anything added in between, a C++ comment included, becomes part of
// the script. The `repeat 2` block runs up to `end` and holds both the hop and the wait, so the
// two passes give two hops with a 0.3 wait after each.
constexpr std::string_view kScene0 = R"set(show Hello Stage
backdrop dawn
prop curtains
prop spotlight centre
say Ladies and gentlemen... a show of my very own!
walk left
face right
wave 1.5
walk centre
cheer 1.5
repeat 2
  hop 35
  wait 0.3
end
glide right 2
bow 1.5
say Thank you!
)set";

// The flip and the confetti stand after `end`, so they happen once, while the dance and the hop
// inside the block come three times each. `music off` is the only line that stops the backing
// track; it comes before the cheer, so the goodbye is spoken without music.
constexpr std::string_view kScene1 = R"set(show Dance Party
backdrop neon
prop spotlight centre
say Who wants to dance?
music backing
walk centre
face front
repeat 3
  dance 2
  hop 25 0.4
end
flip 50 0.9
effect confetti
music off
cheer 1.5
say Same time tomorrow!
bow 1.5
)set";

// The timing of the joke lies in the lines between the `say` lines: `think 1.5` separates the
// set-up from the punchline, and `wait 1` leaves room for a laugh before the clap. The podium, the
// spotlight and the walk all use `centre`, so moving the act means changing all three.
constexpr std::string_view kScene2 = R"set(show Stand-up Night
backdrop night
prop curtains
prop podium centre
prop spotlight centre
walk centre
say Good evening!
bow 1
say My laptop and I have a lot in common...
think 1.5
say ...we both freeze when someone's watching.
wait 1
clap 1.5
say Thank you, you've been wonderful!
bow 2
)set";

// The spotlight and `pet go` both use 30%, which puts the light on the pet rather than on the
// speaker, so the two numbers must change together. The speaker stops at 60% and turns left to
// point at the pet. `wait 4` follows the trick to give it time before the cheer, and `pet free`
// comes only after the last command to the pet.
constexpr std::string_view kScene3 = R"set(show Pet Show
prop spotlight 30%
say Ladies and gentlemen, my partner!
pet go 30%
walk 60%
face left
point 1.5
pet hop
wait 1
pet trick
wait 4
cheer 1.5
pet free
bow 1.5
)set";

// The two performers stand at 70% and 30%, each 20 away from the middle, so the centre spotlight
// and the centre confetti fall between them. Lines that begin with `friend` steer the second
// performer, and those without it steer the host. Most moves are therefore written twice, once for
// each. `friend leave` stays last so that both can bow.
constexpr std::string_view kScene4 = R"set(show Duet
backdrop dawn
prop curtains
prop spotlight centre
friend go 70%
walk 30%
say Ladies and gentlemen... Max and me!
friend say Hi everyone!
friend wave 1.5
wave 1.5
music backing
repeat 2
  friend dance 2
  dance 2
end
effect confetti centre
music off
friend bow 1.5
bow 1.5
friend leave
)set";

// `run centre` comes before the launch, so the stunts begin under the spotlight. The dust follows
// the launch and the sparks follow the flip, each effect written after the move it belongs to.
// `face front` follows the last leap, because that leap goes left and the cheer and bow are meant
// for the audience.
constexpr std::string_view kScene5 = R"set(show Stunt Show
backdrop sunset
prop spotlight centre
say Do not try this at home!
walk left
run centre
launch 180
effect dust
leap right 140
flip 90 1.2
effect sparks
leap left 100
face front
cheer 1.5
bow 1.5
)set";

// Guests enter at 25% and 75%, and the sparks that greet them repeat those numbers, so a moved
// entrance needs its effect moved too. Later they go to 40% and 60%, which narrows the gap between
// them from 50 to 20 for the couple's talk. `mark host 40%` names the host's own place, which
// `glide host` uses. The music changes from backing to guitar for the waltz and back again before
// the speech about dessert.
constexpr std::string_view kScene6 = R"set(show Gala Night
backdrop night
prop curtains
prop spotlight centre
music backing
walk centre
face front
say Ladies and gentlemen, tonight's guests of honour!
bow 1.5
mark host 40%
guest basil come 25%
say Count Basil Fitzwhistle the Third!
guest basil bow 1.5
effect sparks 25%
guest basil say Charmed, truly charmed. Is there cake?
guest odette come 75%
say ...and the dazzling Lady Odette!
guest odette curtsy 1.5
effect sparks 75%
guest odette say Good evening, darlings. Do mind my gown.
clap 1.5
glide host 1.5
say Tonight we dance, we sing, and nobody checks their e-mail.
guest basil say Not even once?
say Not even once, Count.
music guitar
say A little night music for our guests!
effect notes centre
repeat 2
  guest basil waltz 2.5
  guest odette waltz 2.5
  dance 2
end
guest basil go 40%
guest odette go 60%
say What a lovely couple!
guest odette say Oh, stop it. Well, keep going.
sing 2.5
effect notes
guest basil tip 1.5
guest odette curtsy 1.5
music backing
say And now, the moment you have all been waiting for...
think 1.5
say ...dessert!
effect confetti centre
guest basil cheer 1.5
guest odette clap 1.5
cheer 1.5
say Thank you, Count Basil! Thank you, Lady Odette!
guest basil bow 1.5
guest odette curtsy 1.5
guest basil leave
guest odette leave
music off
face front
effect sparks centre
bow 2
say Good night, everyone!
)set";

// The table mark at 45% lies halfway between the guests at 30% and 60%, so the waiter serves from
// between them; moving a guest calls for a new mark. The kitchen mark serves the runs and the
// smoke alike, so changing its one line moves them together. The book, the mug and the paper are
// each dropped before the next thing is held.
constexpr std::string_view kScene7 = R"set(show Fancy Dinner
backdrop sunset
prop curtains
prop podium centre
prop spotlight centre
mark kitchen 90%
mark table 45%
say Welcome to Chez Zeppik! Table for two?
music backing
guest basil come 30%
guest odette come 60%
guest basil say Two, please. Somewhere with a view.
say Right this way! The best table in the house.
run table
face front
hold book
say Our menu tonight, freshly printed this morning.
guest odette think 1.5
guest odette say What do you recommend?
point 1.5
say The soup. The soup is very loud tonight.
drop
run kitchen
effect smoke kitchen
sfx Pop
say Chef! Two soups, and please, less smoke this time!
wait 1
hold mug
glide table 1.5
say Your soup, madame. Careful, it is hot.
guest odette clap 1
guest basil say Is that... a mug of soup?
say The finest mugs in town, sir.
drop
flip 45 0.8
effect dust
guest basil cheer 1.5
guest odette say Bravo! Does the waiter always flip?
say Only on Tuesdays. And every other day.
run kitchen
hold paper
glide table 1.5
say And here is your bill.
guest basil faint
guest odette say Basil! It is only the soup.
guest basil say Only the soup? That soup costs more than my hat!
say It comes with a free flip.
flip 50 0.8
effect dust table
drop
guest basil hop
guest odette clap 1
say Thank you for dining at Chez Zeppik!
music off
guest basil tip 1.5
guest odette curtsy 1.5
guest basil leave
guest odette leave
face front
bow 1.5
say Table for two is free again!
effect smoke kitchen
sfx pop
wave 1.5
)set";

// Places are written as plain numbers here, not marks. Odette stands at 70%, so the balloon is
// brought to 60%, just beside her, and the sparks are set at 70%. Both `repeat 2` blocks hold one
// line for each of the three performers, which makes six dances and later six hops. The balloon is
// dropped before the ice cream is held.
constexpr std::string_view kScene8 = R"set(show Surprise Party
backdrop neon
prop curtains
prop spotlight centre
say Shh! Everyone hide, she is coming!
guest basil come 30%
guest basil say Where do I hide? Behind the curtains?
face front
think 1.5
say Lights off... quiet... here she comes!
wait 1
guest odette come 70%
guest odette say Hello? Why is it so dark in here?
sfx Pop
effect confetti centre
music backing
say SURPRISE!
cheer 2
guest odette faint
guest basil say Quick, someone fan her with a balloon!
hold balloon
glide 60% 1.5
say Happy birthday, Odette! This balloon is all yours.
guest odette say Oh my. You did all this for me?
guest basil say We did. Well, mostly Zeppik. I brought the ice cream.
drop
hold icecream
say Speaking of ice cream... one scoop or two?
guest odette say Two! It is my birthday.
effect sparks 70%
guest odette clap 1.5
drop
say Then it is time for the birthday dance!
effect notes centre
repeat 2
  dance 2
  guest basil dance 2
  guest odette dance 2
end
guest basil go 45%
guest odette go 55%
say Everyone, one more time!
repeat 2
  hop 30 0.5
  guest basil hop
  guest odette hop
end
sfx pop
effect confetti
say Now, the cake!
run right
effect smoke right
say Uh oh. I may have used too many candles.
guest basil say Is the cake supposed to smoke?
guest odette say Blow, everyone, blow!
wait 1
effect smoke right
say Crisis over. The cake is now extra crispy.
run centre
guest odette say Best. Birthday. Ever.
guest basil cheer 1.5
guest odette curtsy 1.5
effect sparks centre
music off
say Happy birthday, Lady Odette!
guest basil bow 1.5
guest basil leave
guest odette wave 1.5
guest odette leave
face front
effect confetti centre
sfx pop
bow 1.5
say Who is cleaning all this up?
think 1
)set";

// Sound effects carry the mood, as the script has no `music` line and so needs no `music off`.
// Smoke appears at the door before the host glides there, and at the stairs before the second
// ghost enters. The ghosts come in at 60% and 40%, on either side of the stairs mark at 50%. The
// friend's lines are separate from the guests' lines, so each of the three needs its own `leave`.
constexpr std::string_view kScene9 = R"set(show Haunted House
backdrop night
prop spotlight 20%
mark door 80%
mark stairs 50%
sfx thunder
say It was a dark and stormy night...
wait 1
sfx thunder
friend come
friend say Are you sure about this? It looks very haunted.
say Nonsense! Houses are never haunted. Mostly.
sfx unlock
effect smoke door
say The door is open. Shall we?
glide door 2
guest basil come 60%
guest basil say Welcome, welcome... to my humble home.
sfx gasp
friend say Who are you?
guest basil say Only the butler. I have worked here for three hundred years.
hop 40
sfx scared
friend hop
friend say THREE HUNDRED YEARS?
guest basil bow 1.5
guest basil say The lady of the house will see you now.
sfx squeak
effect smoke stairs
guest odette come 40%
guest odette say Who disturbs my eternal tea time?
sfx whoosh
say It is just us! We brought... um...
hold phone
say ...a phone! Very modern. You will love it.
guest odette think 2
guest odette say Does it have ghost mode?
say Every phone has ghost mode. It is called Do Not Disturb.
drop
guest odette clap 1.5
sfx growl
friend say What was that?
guest basil say Only the dog. He is also three hundred years old.
friend faint
sfx scared
launch 120
say Everybody, stay calm!
effect smoke
sfx thunder
repeat 2
  hop 30 0.5
  friend hop
end
guest odette say Oh, do calm down. Stay for tea instead.
friend say Tea? With ghosts?
guest basil say The biscuits are only a little haunted.
wait 1
say Well... it would be rude to say no.
guest odette wave 1.5
guest basil bow 1.5
sfx whoosh
effect smoke 60%
guest basil leave
guest odette leave
sfx squeak
friend say Are they gone?
say They are. But they left the biscuits!
friend cheer 1.5
cheer 1.5
sfx thunder
friend leave
face front
bow 1.5
)set";

// The podium and the judges mark are both 18%, and the judges enter at 12% and 24%, 6 to either
// side of it. The `prop` line repeats the number instead of using the mark, so a change has to be
// made in both. The stage mark at 55% keeps the act, its sparks and its confetti together. The
// ball is held before the `repeat` block and dropped after it, so it stays in hand through both
// hops.
constexpr std::string_view kScene10 = R"set(show Talent Night
backdrop night
prop curtains
prop spotlight centre
prop podium 18%
mark judges 18%
mark stage 55%
say Welcome to Zeppik's Big Talent Night! Please welcome our judges!
music backing
guest valentina come 12%
guest ferdinand come 24%
guest valentina say Good evening. I expect greatness.
guest ferdinand say And I expect snacks.
effect sparks judges
run stage
face front
say Our first act: me! Tonight I will juggle... one ball.
hold basketball
guest valentina think 1.5
repeat 2
  hop 25 0.4
  wait 0.5
end
drop
sfx thud
say Oops. Juggling is harder with one hand. And one ball.
guest ferdinand faint
guest valentina say Next act, please!
say For my second act: a flip!
flip 60 0.9
effect sparks stage
guest valentina clap 1.5
guest ferdinand say Not bad. Not snacks, but not bad.
say And now, the grand finale. A flip with a hop!
hop 40
flip 80 1
sfx pop
guest ferdinand cheer 1.5
say Hold on. That was not the finale. THIS is the finale.
launch 200
sfx scared
guest valentina say Is he... still going up?
wait 1
effect confetti stage
say Ta-da! Did you see that?
guest valentina say Scores, please.
guest valentina say Nine. The landing was a bit wobbly.
guest ferdinand say Ten! And a snack, if anyone has one.
cheer 1.5
music off
say Thank you, judges! Thank you, everyone!
guest valentina go judges
guest ferdinand go judges
guest valentina say Valentina and Ferdinand, signing off!
guest ferdinand wave 1.5
guest valentina curtsy 1.5
guest ferdinand bow 1.5
effect confetti centre
guest valentina leave
guest ferdinand leave
face front
bow 2
say See you next Talent Night!
sfx pop
wave 1.5
)set";

// Both pairs of guests are centred on the altar mark at 50%: the couple at 35% and 65%, the other
// two at 20% and 80%. The flower is handed over from 40%, next to the bride at 35%, and dropped
// before the book is taken up. The book then stays in hand through the vows until the `drop` just
// before the couple is pronounced married.
constexpr std::string_view kScene11 = R"set(show Wedding
backdrop dawn
prop curtains
prop podium centre
prop spotlight centre
mark aisle 30%
mark altar 50%
say Dearly beloved, we are gathered here today...
music backing
say Please rise for the happy couple!
guest valentina come 35%
guest ferdinand come 65%
effect sparks altar
guest valentina curtsy 1.5
guest ferdinand bow 1.5
guest basil come 20%
guest odette come 80%
guest basil say I always cry at weddings.
guest odette say You cry at breakfast, Basil.
hold flower
glide 40% 2
say A flower for the bride.
guest valentina say Oh, it is lovely. Thank you!
drop
glide altar 1.5
face front
hold book
say We are here to join Valentina and Ferdinand in happy matrimony.
guest basil sing 2
guest odette say Basil, hush!
say If anyone objects, speak now or forever hold your peace.
wait 1
sfx gasp
guest basil say I object!
sfx scared
guest odette faint
say On what grounds, Basil?
guest basil say ...there is no cake at this wedding!
say There is cake. It is in the kitchen.
guest basil say Oh. Then I un-object. Carry on.
guest odette hop
say Where was I... ah yes.
say Ferdinand, do you take Valentina to be your wife?
guest ferdinand say I do!
say Valentina, do you take Ferdinand to be your husband?
guest valentina think 1.5
guest valentina say ...I do!
drop
say Then by the power of this podium, I pronounce you married!
sfx tada
effect confetti altar
guest valentina waltz 2.5
guest ferdinand waltz 2.5
guest basil cheer 1.5
guest odette clap 1.5
launch 150
sfx whoosh
effect sparks altar
say You may now... cut the cake!
guest basil say Finally!
repeat 2
  dance 2
  guest basil dance 2
  guest odette dance 2
end
guest valentina go aisle
guest ferdinand go aisle
guest valentina say Thank you all for coming!
guest ferdinand say Save us some cake, Basil.
guest basil say No promises.
music off
guest valentina wave 1.5
guest ferdinand wave 1.5
guest valentina leave
guest ferdinand leave
guest odette curtsy 1.5
guest basil tip 1.5
guest basil leave
guest odette leave
effect confetti centre
sfx tada
face front
bow 2
say And they lived happily ever after.
)set";

// The spotlight and the car mark share 85%, but only the mark is used by name, so moving the car
// means editing the spotlight as well. Only the friend and two of the guests go to the car; the
// other two are sent to the road mark after the breakdown. The `repeat 2` block gives six hops,
// from the host, the friend and one guest. All five companions have their own `leave` near the
// end.
constexpr std::string_view kScene12 = R"set(show Road Trip
backdrop sunset
prop spotlight 85%
mark car 85%
mark road 40%
say Road trip! Everybody in the car!
music backing
friend come
friend say Shotgun! I called shotgun!
guest basil come 20%
guest odette come 30%
guest basil say Did everyone pack snacks?
guest odette say I packed three hats. Just in case.
say Just in case of what?
guest odette say Hat emergencies.
guest valentina come 60%
guest ferdinand come 70%
guest valentina say Who is driving?
say I am! I have my skateboard licence.
hold skateboard
guest ferdinand faint
guest valentina say That is not a real licence.
say It is laminated.
drop
run car
sfx whoosh
effect smoke car
say And we are off!
friend go car
guest basil go car
guest odette go car
repeat 2
  hop 20 0.4
  friend hop
  guest basil hop
end
friend say Are we there yet?
say No.
friend say Are we there yet?
say Still no.
guest odette say I spy with my little eye... something orange.
guest basil think 1.5
guest basil say The sunset?
guest odette say The snacks.
sfx boom
effect smoke road
say Uh oh. That sounded expensive.
guest ferdinand say Was that the engine?
say That was the snacks bag. Basil sat on it.
guest basil say In my defence, the bag was very comfortable.
friend cheer 1.5
say Everybody out! We walk the rest of the way.
guest valentina go road
guest ferdinand go road
glide road 2
face front
say Look! We made it to the beach!
effect confetti centre
guest valentina dance 2
guest ferdinand dance 2
friend dance 2
dance 2
guest odette say I will need all three hats now.
guest basil say Sand in my shoes. Worth it.
say Best road trip ever!
music off
friend wave 1.5
guest basil bow 1.5
guest odette curtsy 1.5
guest valentina wave 1.5
guest ferdinand tip 1.5
friend leave
guest basil leave
guest odette leave
guest valentina leave
guest ferdinand leave
sfx whoosh
bow 1.5
say Same time next summer?
)set";

// The podium, the spotlight and the vault mark all sit at 62%, since the bowl is on show there;
// the first two are plain numbers and don't follow the mark. The four guests line up at 10%, 20%,
// 30% and 40%, near the hideout at 15%. The approach goes in steps, with the host at 40% first and
// the vault later, so the lasers and the crisps fit in between.
constexpr std::string_view kScene13 = R"set(show Cereal Heist
backdrop night
prop curtains
prop podium 62%
prop spotlight 62%
mark vault 62%
mark hideout 15%
mark window 85%
say Listen up, crew. Tonight we steal... the Golden Cereal Bowl.
music backing
guest basil come 10%
guest odette come 20%
guest valentina come 30%
guest ferdinand come 40%
friend come
guest basil say Count me in. I have not had breakfast.
guest odette say I brought my finest sneaking shoes.
guest valentina say I will handle the lasers.
guest ferdinand say And I will handle the snacks.
say Everyone knows the plan?
friend say There is a plan?
hold paper
say Here is the plan. Step one: be very, very quiet.
point 1.5
say Step two: grab the bowl. Step three: breakfast.
drop
guest odette clap 1
guest valentina think 1.5
say Crew, move out!
sfx step
glide 40% 2
sfx step
guest valentina go 50%
guest valentina say Lasers off. Probably.
effect sparks 50%
sfx gasp
guest valentina say Okay. Now they are off.
guest basil go 45%
guest odette go 55%
friend go 35%
say Quiet... quiet...
guest ferdinand say Does anyone want a crisp?
sfx scared
say FERDINAND!
guest ferdinand say Sorry. Crunchy snacks were a mistake.
glide vault 2
face front
say There it is. The Golden Cereal Bowl.
effect sparks vault
sfx tada
guest odette say It is even shinier than I dreamed.
hold mug
say I will swap it with this mug. Nobody will notice.
guest basil say Everybody will notice.
drop
say Too late. Swapped!
sfx whoosh
guest valentina say Someone is coming! Hide!
friend hop
guest basil hop
guest odette hop
launch 160
sfx boom
effect sparks window
say Out the window, everyone!
guest basil go window
guest odette go window
guest valentina go window
guest ferdinand go window
friend go window
sfx whoosh
glide hideout 2
face front
say Back at the hideout. Did we make it?
friend say We made it!
effect confetti hideout
cheer 1.5
guest basil cheer 1.5
guest odette dance 2
guest valentina dance 2
guest ferdinand dance 2
say Now, for the best part of any heist...
think 1
say ...breakfast!
sfx tada
guest ferdinand say I brought the milk!
guest basil say I brought a spoon.
guest odette say I brought three spoons.
friend say I brought the bowl... wait, where is the bowl?
sfx gasp
say Oh no. I left it in the vault. I took the mug.
guest valentina faint
guest ferdinand say Well. The mug is nice, too.
music off
say Crew... same time tomorrow night?
guest basil bow 1.5
guest odette curtsy 1.5
guest valentina wave 1.5
guest ferdinand tip 1.5
friend wave 1.5
guest basil leave
guest odette leave
guest valentina leave
guest ferdinand leave
friend leave
bow 2
)set";

// The umbrella is taken up before the block and dropped after it, so it is carried through both
// passes. Each pass ends with `walk left`, and the `walk left` before the block puts the first
// pass at the same starting point. The walk is therefore the same every time, and the count can
// change without touching other lines.
constexpr std::string_view kScene14 = R"set(show Runway
backdrop sunset
prop curtains
hold umbrella
walk left
face right
repeat 2
  walk right
  face front
  point 1
  wait 0.5
  walk left
  face front
  wave 1
end
drop
effect sparks
say And that's the collection!
bow 1.5
)set";

}  // namespace

// The position in this list is what `picked_scene` carries, so a scene inserted in the middle
// shifts the index of those after it. The title belongs to the list alone and may differ from the
// script's `show` line: the first entry is "Welcome act", while its script is called "Hello
// Stage".
const std::vector<SampleScene>& sample_scenes() {
  // Built on the first call and kept from then on. The entries name constants that live as long as
  // the program, so no script can go away while the list is in use.
  static const std::vector<SampleScene> scenes{
      {"Welcome act", kScene0},
      {"Dance party", kScene1},
      {"Stand-up night", kScene2},
      {"Pet show", kScene3},
      {"Duet", kScene4},
      {"Stunt show", kScene5},
      {"Gala night", kScene6},
      {"Fancy dinner", kScene7},
      {"Surprise party", kScene8},
      {"Haunted house", kScene9},
      {"Talent night", kScene10},
      {"Wedding", kScene11},
      {"Road trip", kScene12},
      {"Cereal heist", kScene13},
      {"Runway", kScene14},
  };
  // A reference to the shared list, which callers can't change; the editor makes its own string
  // from the text before the user edits it.
  return scenes;
}

}  // namespace zeppik::shows
